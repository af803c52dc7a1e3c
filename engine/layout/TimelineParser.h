#pragma once

#include "engine/layout/TimelineData.h"

#include <json/value.h>

#include <string>

namespace engine {

// Reads the "timeline" member of a layout file (FORMAT.md). Broken entries are logged and
// left out; a missing or null value gives an empty timeline (duration 0).
TimelineData parseTimeline(const Json::Value& timeline, const std::string& file);

} // namespace engine

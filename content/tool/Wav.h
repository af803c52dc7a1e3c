#pragma once

#include <json/json.h>

#include <string>

// A sound from JSON: {"length": seconds (optional), "volume": 0..1, "notes": [[hz, start, seconds], ...]}.
// Each note is a sine with a soft octave overtone, a 5 ms attack and a fade to silence by its
// end, so every file starts and ends at zero and a music file loops without a click.
// 16-bit mono PCM at 22050 Hz. False with a message on a bad definition or a failed write.
bool writeWav(const Json::Value& definition, const std::string& path, std::string& error);

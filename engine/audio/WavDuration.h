#pragma once

#include <string>

namespace engine {

// Seconds of sound in a RIFF/WAVE file: the data chunk's size over the format's byte rate.
// 0 for a file that is missing, unreadable or not a WAV.
double wavDurationSeconds(const std::string& fullPath);

} // namespace engine

#pragma once

#include "engine/audio/SdlMixer.h"

#include <string>

namespace engine {

// The sound of a WAV file (any encoding SDL reads: PCM 8/16/32-bit, float, ADPCM) as
// interleaved 16-bit stereo at rate Hz, ready for the mixer. Null for a file that is missing
// or not a WAV SDL can read.
SdlMixer::Samples loadWavSamples(const std::string& fullPath, int rate);

} // namespace engine

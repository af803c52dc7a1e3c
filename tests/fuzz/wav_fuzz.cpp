// WAV files: the duration reader and the decoder to mixer samples over any file.
#include "engine/audio/SdlWav.h"
#include "engine/audio/WavDuration.h"
#include "tests/fuzz/FuzzWorkspace.h"

#include <cmath>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string path = fuzz::Workspace::get().write("sound.wav", data, size);
    const double seconds = engine::wavDurationSeconds(path);
    fuzz::check(std::isfinite(seconds) && seconds >= 0, "a duration is a finite count of seconds");
    if (const engine::SdlMixer::Samples samples = engine::loadWavSamples(path, 44100)) {
        fuzz::check(samples->size() % 2 == 0, "stereo samples come in pairs");
    }
    return 0;
}

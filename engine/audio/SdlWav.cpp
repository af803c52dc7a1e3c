#include "engine/audio/SdlWav.h"

#include "engine/platform/Log.h"

#include <SDL.h>

#include <algorithm>

namespace engine {

SdlMixer::Samples loadWavSamples(const std::string& fullPath, int rate)
{
    SDL_AudioSpec spec;
    Uint8* bytes = nullptr;
    Uint32 length = 0;
    if (SDL_LoadWAV(fullPath.c_str(), &spec, &bytes, &length) == nullptr) {
        logLine("Audio", "cannot decode " + fullPath + ": " + SDL_GetError());
        return nullptr;
    }
    // A one-shot converter rather than an audio stream: SDL 2.26's stream keeps back the
    // resampler's last stretch even when flushed, which would cut the end off short sounds.
    SDL_AudioCVT convert;
    if (SDL_BuildAudioCVT(&convert, spec.format, spec.channels, spec.freq, AUDIO_S16SYS, SdlMixer::CHANNELS, rate) <
        0) {
        logLine("Audio", "cannot convert " + fullPath + ": " + SDL_GetError());
        SDL_FreeWAV(bytes);
        return nullptr;
    }
    std::vector<Uint8> buffer(static_cast<std::size_t>(length) * static_cast<std::size_t>(convert.len_mult));
    // copy_n, not memcpy: a WAV without samples leaves the buffers empty, with null data.
    std::copy_n(bytes, length, buffer.data());
    SDL_FreeWAV(bytes);
    convert.buf = buffer.data();
    convert.len = static_cast<int>(length);
    if (convert.needed && SDL_ConvertAudio(&convert) != 0) {
        logLine("Audio", "cannot convert " + fullPath + ": " + SDL_GetError());
        return nullptr;
    }
    const int converted = convert.needed ? convert.len_cvt : convert.len;
    auto samples = std::make_shared<std::vector<int16_t>>(static_cast<std::size_t>(converted) / sizeof(int16_t));
    std::copy_n(buffer.data(), samples->size() * sizeof(int16_t), reinterpret_cast<Uint8*>(samples->data()));
    return samples;
}

} // namespace engine

/*
 * Feeds the mixer's output to SDL's default playback device and passes sound commands to the
 * mixer. SDL calls fill on its own audio thread, while commands arrive on the caller's thread, so
 * commands reach the shared mixer through locked. Commands have no effect until open has
 * succeeded; close drops the playing voices but keeps the decoded samples.
 */
#include "engine/audio/SdlAudioOutput.h"

#include "engine/audio/SdlWav.h"
#include "engine/platform/Log.h"

#include <SDL.h>

namespace engine {

SdlAudioOutput::~SdlAudioOutput()
{
    close();
}

bool SdlAudioOutput::open()
{
    if (isOpen()) {
        return true;
    }
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        logLine("Audio", std::string("no sound: ") + SDL_GetError());
        return false;
    }
    SDL_AudioSpec wanted{};
    wanted.freq = RATE;
    wanted.format = AUDIO_S16SYS;
    wanted.channels = SdlMixer::CHANNELS;
    // 1024 frames at 44100 Hz is about 23 ms of sound per callback.
    wanted.samples = 1024;
    wanted.callback = &SdlAudioOutput::fill;
    wanted.userdata = this;
    // No changes allowed: SDL converts to whatever the device really takes.
    m_device = SDL_OpenAudioDevice(nullptr, 0, &wanted, nullptr, 0);
    if (m_device == 0) {
        logLine("Audio", std::string("no sound device: ") + SDL_GetError());
        // Balances the SDL_InitSubSystem above, as SDL counts starts and quits.
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    }
    // SDL opens a device paused; fill supplies sound only after this.
    SDL_PauseAudioDevice(m_device, 0);
    return true;
}

void SdlAudioOutput::close()
{
    if (!isOpen()) {
        return;
    }
    SDL_CloseAudioDevice(m_device);
    m_device = 0;
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    // Needs no lock: once the device is closed, the callback no longer runs.
    m_mixer = SdlMixer();
}

// SDL gives the length in bytes: 4096 bytes / (2 bytes * 2 channels) = 1024 frames.
void SdlAudioOutput::fill(void* self, uint8_t* stream, int length)
{
    auto* output = static_cast<SdlAudioOutput*>(self);
    output->m_mixer.mix(reinterpret_cast<int16_t*>(stream),
                        static_cast<std::size_t>(length) / (sizeof(int16_t) * SdlMixer::CHANNELS));
}

template <typename Change>
void SdlAudioOutput::locked(Change change)
{
    if (!isOpen()) {
        return;
    }
    SDL_LockAudioDevice(m_device);
    change(m_mixer);
    SDL_UnlockAudioDevice(m_device);
}

void SdlAudioOutput::start(int id, const std::string& fullPath, bool loop, float volume)
{
    if (!isOpen()) {
        return;
    }
    auto it = m_decoded.find(fullPath);
    if (it == m_decoded.end()) {
        // Decoding happens outside the lock so that slow file work cannot stall the callback. A
        // null result is kept as well, so a file that failed is not tried again.
        it = m_decoded.emplace(fullPath, loadWavSamples(fullPath, RATE)).first;
    }
    if (SdlMixer::Samples samples = it->second) {
        locked([&](SdlMixer& mixer) { mixer.start(id, std::move(samples), loop, volume); });
    }
}

void SdlAudioOutput::stop(int id)
{
    locked([id](SdlMixer& mixer) { mixer.stop(id); });
}

void SdlAudioOutput::pause(int id)
{
    locked([id](SdlMixer& mixer) { mixer.pause(id); });
}

void SdlAudioOutput::resume(int id)
{
    locked([id](SdlMixer& mixer) { mixer.resume(id); });
}

void SdlAudioOutput::setVolume(int id, float volume)
{
    locked([id, volume](SdlMixer& mixer) { mixer.setVolume(id, volume); });
}

void SdlAudioOutput::setLoop(int id, bool loop)
{
    locked([id, loop](SdlMixer& mixer) { mixer.setLoop(id, loop); });
}

} // namespace engine

#pragma once

#include <string>

namespace engine {

// Where the audio engine's sounds become audible (the desktop runner installs one); the
// engine itself keeps the state and timing of every sound, so headless runs need none.
class AudioOutput {
public:
    virtual ~AudioOutput() = default;
    virtual void start(int id, const std::string& fullPath, bool loop, float volume) = 0;
    virtual void stop(int id) = 0;
    virtual void pause(int id) = 0;
    virtual void resume(int id) = 0;
    virtual void setVolume(int id, float volume) = 0;
    virtual void setLoop(int id, bool loop) = 0;
};

} // namespace engine

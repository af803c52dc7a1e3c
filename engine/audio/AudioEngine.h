#pragma once

#include "engine/audio/AudioOutput.h"

#include <map>
#include <string>
#include <vector>

namespace engine {

// Stopped also stands for ended and for ids that never played.
enum class AudioState { Stopped, Playing, Paused };

// One record per call, in call order, kept while recording is on (for tests).
struct AudioCall {
    std::string op; // "play", "stop", "pause", "resume", "pauseAll", "resumeAll", "stopAll",
                    // "preload", "uncache", "uncacheAll", "setVolume", "setLoop"
    int id = -1;
    std::string path;
    bool loop = false;
    float volume = 0;
};

// Sounds by id. A sound ends once it has played its WAV's duration (0 for other files, which
// therefore end at once unless looping), counted on the clock's monotonic time while it is
// not paused. Ends are found lazily: every query and every play looks at the clock, so no
// per-frame call is needed.
class AudioEngine {
public:
    static constexpr int INVALID_ID = -1;
    static AudioEngine& getInstance();

    // The sound's id (from 0, never reused), or INVALID_ID when the path does not resolve
    // through the file system's search paths.
    int play(const std::string& path, bool loop = false, float volume = 1.0f);
    void stop(int id);
    void pause(int id);
    void resume(int id);
    void pauseAll();
    void resumeAll();
    void stopAll();
    void setVolume(int id, float volume); // clamped to 0..1
    // A looping sound whose loop is turned off ends at the end of its current pass.
    void setLoop(int id, bool loop);

    void preload(const std::string& path);
    void uncache(const std::string& path);
    void uncacheAll();
    bool isCached(const std::string& path) const;

    AudioState getState(int id);
    float getVolume(int id);
    bool isLoop(int id);
    // Seconds; 0 for a path that does not resolve or is not a WAV.
    double getDuration(const std::string& path);

    // The output sounds are sent to; null (the default) for none. Not owned.
    void setOutput(AudioOutput* output) { m_output = output; }

    // Off by default, so that a runner's log does not grow for as long as it plays; a test
    // that reads calls() switches it on.
    void setRecording(bool on) { m_recording = on; }
    bool isRecording() const { return m_recording; }
    const std::vector<AudioCall>& calls() const { return m_calls; }
    void clearCalls() { m_calls.clear(); }

private:
    struct Sound {
        std::string path;
        bool loop = false;
        float volume = 1;
        bool paused = false;
        double played = 0;    // seconds played before the current run
        double runStart = 0;  // monotonic seconds when the current run began
        double duration = 0;  // of one pass
        double endsAfter = 0; // seconds of play after which a non-looping sound ends
    };

    double durationOf(const std::string& fullPath);
    double playedSeconds(const Sound& sound) const;
    // Drops the sounds that have ended; the remaining ids are all playing or paused.
    void expire();
    Sound* find(int id);
    void record(const std::string& op, int id = INVALID_ID, const std::string& path = "", bool loop = false,
                float volume = 0);

    std::map<int, Sound> m_sounds;
    std::map<std::string, double> m_durations; // by full path
    int m_nextId = 0;
    AudioOutput* m_output = nullptr;
    bool m_recording = false;
    std::vector<AudioCall> m_calls;
};

} // namespace engine

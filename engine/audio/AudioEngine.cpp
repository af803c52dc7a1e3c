/*
 * Keeps the state and timing of sounds in a map by id and mirrors changes to the output when one
 * is set. No timer ends a sound: play time is worked out from the monotonic clock, and expire
 * drops what has run out whenever find, play, pauseAll or resumeAll runs. Lengths are cached by
 * full path, apart from the sounds, so clearing the cache leaves running sounds as they are.
 */
#include "engine/audio/AudioEngine.h"

#include "engine/audio/WavDuration.h"
#include "engine/platform/Clock.h"
#include "engine/platform/FileSystem.h"
#include "engine/platform/Log.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

double now()
{
    return Clock::getInstance().monotonicSeconds();
}

} // namespace

AudioEngine& AudioEngine::getInstance()
{
    // Allocated once and never deleted, so the engine stays usable while other static objects are
    // destroyed at exit.
    static auto* instance = new AudioEngine();
    return *instance;
}

void AudioEngine::record(const std::string& op, int id, const std::string& path, bool loop, float volume)
{
    if (m_recording) {
        m_calls.push_back(AudioCall{op, id, path, loop, volume});
    }
}

double AudioEngine::durationOf(const std::string& fullPath)
{
    const auto it = m_durations.find(fullPath);
    if (it != m_durations.end()) {
        return it->second;
    }
    const double seconds = wavDurationSeconds(fullPath);
    // A length of 0 is cached too, so the file is not measured again until it is uncached.
    m_durations[fullPath] = seconds;
    return seconds;
}

double AudioEngine::playedSeconds(const Sound& sound) const
{
    // While paused, runStart is stale and only played counts. With played 3 and a run begun 2
    // seconds ago, the result is 5.
    return sound.paused ? sound.played : sound.played + (now() - sound.runStart);
}

void AudioEngine::expire()
{
    for (auto it = m_sounds.begin(); it != m_sounds.end();) {
        const Sound& sound = it->second;
        // A non-looping sound of length 0 meets this at once, as 0 >= 0, so its id is gone by the
        // next lookup. The output gets no stop call from here.
        if (!sound.loop && playedSeconds(sound) >= sound.endsAfter) {
            it = m_sounds.erase(it);
        } else {
            ++it;
        }
    }
}

// The pointer goes into the map and holds until that entry is erased, which a later expire may do.
AudioEngine::Sound* AudioEngine::find(int id)
{
    expire();
    const auto it = m_sounds.find(id);
    return it == m_sounds.end() ? nullptr : &it->second;
}

int AudioEngine::play(const std::string& path, bool loop, float volume)
{
    volume = std::clamp(volume, 0.0f, 1.0f);
    const std::string fullPath = FileSystem::getInstance().fullPathForFilename(path);
    if (fullPath.empty()) {
        // A failed play is still recorded, with INVALID_ID, and uses up no id.
        record("play", INVALID_ID, path, loop, volume);
        logLine("Audio", "cannot play " + path + ": not found");
        return INVALID_ID;
    }
    expire();
    const int id = m_nextId++;
    Sound sound;
    sound.path = path;
    sound.loop = loop;
    sound.volume = volume;
    sound.runStart = now();
    sound.duration = durationOf(fullPath);
    sound.endsAfter = sound.duration;
    m_sounds[id] = sound;
    record("play", id, path, loop, volume);
    if (m_output != nullptr) {
        m_output->start(id, fullPath, loop, volume);
    }
    return id;
}

void AudioEngine::stop(int id)
{
    // Recorded before the lookup, so calls on ended or unknown ids appear in the log as well.
    record("stop", id);
    if (find(id) != nullptr) {
        m_sounds.erase(id);
        if (m_output != nullptr) {
            m_output->stop(id);
        }
    }
}

void AudioEngine::pause(int id)
{
    record("pause", id);
    Sound* sound = find(id);
    if (sound != nullptr && !sound->paused) {
        // Must come before the flag is set: once paused is true, playedSeconds returns the old
        // total and the current run would be lost.
        sound->played = playedSeconds(*sound);
        sound->paused = true;
        if (m_output != nullptr) {
            m_output->pause(id);
        }
    }
}

void AudioEngine::resume(int id)
{
    record("resume", id);
    Sound* sound = find(id);
    if (sound != nullptr && sound->paused) {
        sound->paused = false;
        // Starts a new run, so the time spent paused is not counted.
        sound->runStart = now();
        if (m_output != nullptr) {
            m_output->resume(id);
        }
    }
}

void AudioEngine::pauseAll()
{
    record("pauseAll");
    expire();
    for (auto& [id, sound] : m_sounds) {
        if (!sound.paused) {
            sound.played = playedSeconds(sound);
            sound.paused = true;
            if (m_output != nullptr) {
                m_output->pause(id);
            }
        }
    }
}

void AudioEngine::resumeAll()
{
    record("resumeAll");
    expire();
    for (auto& [id, sound] : m_sounds) {
        if (sound.paused) {
            sound.paused = false;
            sound.runStart = now();
            if (m_output != nullptr) {
                m_output->resume(id);
            }
        }
    }
}

void AudioEngine::stopAll()
{
    record("stopAll");
    // Does not expire first, so the output may also be told to stop sounds that have already run
    // out.
    if (m_output != nullptr) {
        for (const auto& entry : m_sounds) {
            m_output->stop(entry.first);
        }
    }
    m_sounds.clear();
}

void AudioEngine::setVolume(int id, float volume)
{
    volume = std::clamp(volume, 0.0f, 1.0f);
    record("setVolume", id, "", false, volume);
    Sound* sound = find(id);
    if (sound != nullptr) {
        sound->volume = volume;
        if (m_output != nullptr) {
            m_output->setVolume(id, volume);
        }
    }
}

void AudioEngine::setLoop(int id, bool loop)
{
    record("setLoop", id, "", loop);
    Sound* sound = find(id);
    if (sound == nullptr || sound->loop == loop) {
        return;
    }
    if (!loop) {
        // Ends with the pass under way: the next whole multiple of the duration.
        const double duration = sound->duration;
        // For a 2 second sound at 5 seconds: floor(2.5) + 1 = 3 passes, so it ends at 6. Exactly
        // on a boundary, at 4, it still plays one more pass, to 6. A zero duration skips the
        // division and ends at the next lookup.
        sound->endsAfter = duration > 0 ? (std::floor(playedSeconds(*sound) / duration) + 1) * duration : 0;
    }
    // Turning looping on leaves endsAfter alone; expire ignores it while the sound loops, and it
    // is worked out afresh when looping is turned off.
    sound->loop = loop;
    if (m_output != nullptr) {
        m_output->setLoop(id, loop);
    }
}

void AudioEngine::preload(const std::string& path)
{
    record("preload", INVALID_ID, path);
    const std::string fullPath = FileSystem::getInstance().fullPathForFilename(path);
    if (fullPath.empty()) {
        logLine("Audio", "cannot preload " + path + ": not found");
        return;
    }
    durationOf(fullPath);
}

void AudioEngine::uncache(const std::string& path)
{
    record("uncache", INVALID_ID, path);
    const std::string fullPath = FileSystem::getInstance().fullPathForFilename(path);
    // An unresolved path erases nothing, as no length is ever stored under an empty key.
    m_durations.erase(fullPath);
}

void AudioEngine::uncacheAll()
{
    record("uncacheAll");
    m_durations.clear();
}

bool AudioEngine::isCached(const std::string& path) const
{
    const std::string fullPath = FileSystem::getInstance().fullPathForFilename(path);
    return !fullPath.empty() && m_durations.count(fullPath) != 0;
}

AudioState AudioEngine::getState(int id)
{
    const Sound* sound = find(id);
    if (sound == nullptr) {
        return AudioState::Stopped;
    }
    return sound->paused ? AudioState::Paused : AudioState::Playing;
}

float AudioEngine::getVolume(int id)
{
    const Sound* sound = find(id);
    return sound != nullptr ? sound->volume : 0.0f;
}

bool AudioEngine::isLoop(int id)
{
    const Sound* sound = find(id);
    return sound != nullptr && sound->loop;
}

double AudioEngine::getDuration(const std::string& path)
{
    const std::string fullPath = FileSystem::getInstance().fullPathForFilename(path);
    // Measuring fills the cache, so isCached is true for the path afterwards.
    return fullPath.empty() ? 0 : durationOf(fullPath);
}

} // namespace engine

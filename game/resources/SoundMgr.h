#pragma once

#include <cstdint>
#include <limits>
#include <map>
#include <string>

// Plays sounds on the engine's audio engine: applies the stored sound and music switches,
// keeps one current music track, and drops a sound effect started again sooner than its file's
// minimum interval from "sound.csv" (plain, search paths; columns "ID", "IsMusic", "Interval").
class SoundMgr {
public:
    static constexpr const char* IS_SOUND_ON = "IS_SOUND_ON";
    static constexpr const char* IS_MUSIC_ON = "IS_MUSIC_ON";
    static constexpr const char* IS_VIBRATION_ON = "IS_VIBRATION_ON";
    static constexpr int INVALID_AUDIO_ID = -1;
    // lastStart of a file that was never started (or was stopped, and may start at once).
    static constexpr int64_t NEVER = std::numeric_limits<int64_t>::min();

    struct SoundDef {
        std::string file;
        bool isMusic = false;      // kept with the entry; nothing reads it
        float interval = 0;        // milliseconds between two starts as an effect
        int64_t lastStart = NEVER; // monotonic milliseconds
    };

    static SoundMgr* getInstance();
    // The entries of "sound.csv" by file, as the manager is built from them (a later row of a
    // file replaces an earlier one).
    static std::map<std::string, SoundDef> readSounds();

    void preload(const std::string& file);
    int playEffect(const std::string& file, bool loop = false);
    void stopEffect(int audioId, const std::string& file);
    void pauseEffect(int audioId);
    void resumeEffect(int audioId);
    void setVolume(int audioId, float volume);
    void pauseAll();
    void resumeAll();
    void unloadAll();

    int playMusic(const std::string& file, bool stopFirst);
    void stopMusic();
    int getMusicID() const { return m_musicID; }

    bool isSoundOn() const;
    bool isMusicOn() const;
    void soundSwitch();
    void musicSwitch(const std::string& file);

    void preloadAll();
    void preloadAudio(const std::string& file);
    int play(const std::string& file, bool loop);
    void deviceVibrated();
    bool isVibrationOn() const;
    void vibrationSwitch();

private:
    SoundMgr();
    SoundDef& entry(const std::string& file);

    std::map<std::string, SoundDef> m_sounds;
    int m_musicID = INVALID_AUDIO_ID;
};

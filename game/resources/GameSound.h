#pragma once

#include <memory>
#include <string>
#include <vector>

// The game's sound vocabulary from "GameSound.csv" (plain, search paths; columns "ID", "File",
// "Event"): sound ids to audio files, and timeline event names to the sound an animation makes
// at that frame. Plays through SoundMgr; results are audio ids, -1 when nothing started.
class GameSound {
public:
    struct GameSoundDef {
        std::string ID;
        std::string File;
        std::string Event; // may be empty
    };

    static GameSound* getInstance();
    // The rows of "GameSound.csv", as the table is built from them.
    static std::vector<std::unique_ptr<GameSoundDef>> readDefs();

    int playEffect(const std::string& id, bool loop = false);
    int playMusic(const std::string& id, bool stopFirst);
    void stopEffect(int audioId, const std::string& id);
    void musicSwitch(const std::string& id);
    int playEventSound(const char* eventName);

    void preload(const std::string& id);
    // The first entry with that id, or null.
    const GameSoundDef* getDef(const std::string& id) const;
    void stopAllEffect();

private:
    GameSound();
    std::vector<std::unique_ptr<GameSoundDef>> m_defs;
};

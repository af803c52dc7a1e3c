/*
 * Translates the game's sound ids and animation event names into audio files and passes them on to
 * SoundMgr, which applies the player's settings and the repeat limits. The table is read once,
 * when the instance is created, and is not changed afterwards. An unknown id is no error: the play
 * calls return the invalid id and the other calls do nothing.
 */
#include "game/resources/GameSound.h"

#include "engine/audio/AudioEngine.h"
#include "game/data/TableReader.h"
#include "game/resources/SoundMgr.h"

GameSound* GameSound::getInstance()
{
    static GameSound* instance = new GameSound();
    return instance;
}

GameSound::GameSound() : m_defs(readDefs()) {}

std::vector<std::unique_ptr<GameSound::GameSoundDef>> GameSound::readDefs()
{
    std::vector<std::unique_ptr<GameSoundDef>> defs;
    const TableReader table = TableReader::load("GameSound.csv", false, TableReader::OPTIONAL, {"ID", "File", "Event"});
    // Starts at 1: row 0 is not a sound.
    for (unsigned row = 1; row < table.size(); ++row) {
        auto def = std::make_unique<GameSoundDef>();
        def->ID = table.cell(row, "ID");
        def->File = table.cell(row, "File");
        def->Event = table.cell(row, "Event");
        defs.push_back(std::move(def));
    }
    return defs;
}

// Searches in table order, so of two rows with the same ID the first wins. The pointer stays owned
// by the table.
const GameSound::GameSoundDef* GameSound::getDef(const std::string& id) const
{
    for (const auto& def : m_defs) {
        if (def->ID == id)
            return def.get();
    }
    return nullptr;
}

int GameSound::playEffect(const std::string& id, bool loop)
{
    const GameSoundDef* def = getDef(id);
    if (def == nullptr)
        return SoundMgr::INVALID_AUDIO_ID;
    // Also makes sure that SoundMgr has an entry for the file before it is played.
    SoundMgr::getInstance()->preload(def->File);
    return SoundMgr::getInstance()->playEffect(def->File, loop);
}

int GameSound::playMusic(const std::string& id, bool stopFirst)
{
    const GameSoundDef* def = getDef(id);
    if (def == nullptr)
        return SoundMgr::INVALID_AUDIO_ID;
    SoundMgr::getInstance()->preload(def->File);
    return SoundMgr::getInstance()->playMusic(def->File, stopFirst);
}

// The audio id alone decides what stops; the sound id is not used.
void GameSound::stopEffect(int audioId, const std::string& /*id*/)
{
    SoundMgr::getInstance()->stopEffect(audioId, "");
}

void GameSound::musicSwitch(const std::string& id)
{
    const GameSoundDef* def = getDef(id);
    if (def != nullptr)
        SoundMgr::getInstance()->musicSwitch(def->File);
}

int GameSound::playEventSound(const char* eventName)
{
    // Rows may leave Event empty, so without this check an empty name would match the first such
    // row and play its sound.
    if (eventName == nullptr || eventName[0] == '\0')
        return SoundMgr::INVALID_AUDIO_ID;
    // Only the first row with this event plays, even if several share it.
    for (const auto& def : m_defs) {
        if (def->Event == eventName)
            return SoundMgr::getInstance()->playEffect(def->File, false);
    }
    return SoundMgr::INVALID_AUDIO_ID;
}

void GameSound::preload(const std::string& id)
{
    const GameSoundDef* def = getDef(id);
    if (def != nullptr)
        SoundMgr::getInstance()->preload(def->File);
}

void GameSound::stopAllEffect()
{
    engine::AudioEngine::getInstance().stopAll();
}

/*
 * Stands between the game and the audio engine and decides whether a sound may start. Effects pass
 * the sound setting and then a minimum interval for each file, kept in one table that grows as new
 * files are used. Music passes its own setting and is followed by a single stored id, which
 * stopMusic and musicSwitch rely on. A refused start returns the invalid id, which the calls that
 * take an id ignore.
 */
#include "game/resources/SoundMgr.h"

#include "engine/audio/AudioEngine.h"
#include "engine/platform/Clock.h"
#include "engine/platform/KeyValueStore.h"
#include "engine/platform/Vibrator.h"
#include "game/data/TableReader.h"

namespace {

engine::AudioEngine& audio()
{
    return engine::AudioEngine::getInstance();
}

engine::KeyValueStore& settings()
{
    return engine::KeyValueStore::getInstance();
}

// The effect gate runs on the monotonic clock: a wall clock set back must not hold a sound
// back until it catches up again.
int64_t nowMilliseconds()
{
    return engine::Clock::getInstance().monotonicMilliseconds();
}

// The store writes the change in the background at once: the switch never waits for the disk.
void flipSetting(const char* key)
{
    // A setting that was never stored counts as on, so its first flip writes off.
    settings().setBool(key, !settings().getBool(key, true));
}

} // namespace

SoundMgr* SoundMgr::getInstance()
{
    static SoundMgr* instance = new SoundMgr();
    return instance;
}

SoundMgr::SoundMgr()
{
    audio();
    // Has to come before preloadAll, which walks this table.
    m_sounds = readSounds();
    preloadAll();
}

std::map<std::string, SoundMgr::SoundDef> SoundMgr::readSounds()
{
    std::map<std::string, SoundDef> sounds;
    const TableReader table =
        TableReader::load("sound.csv", false, TableReader::OPTIONAL, {"ID", "IsMusic", "Interval"});
    for (unsigned row = 1; row < table.size(); ++row) {
        // A repeated ID overwrites the earlier row, so the last one counts.
        SoundDef& def = sounds[table.cell(row, "ID")];
        def.file = table.cell(row, "ID");
        def.isMusic = table.flagCell(row, "IsMusic");
        def.interval = static_cast<float>(table.realCell(row, "Interval"));
        def.lastStart = NEVER;
    }
    return sounds;
}

// Adds an entry for a file that "sound.csv" does not list, so the interval check has a place to
// keep its start time. References into a std::map stay valid when others are added, so callers may
// hold on to the result.
SoundMgr::SoundDef& SoundMgr::entry(const std::string& file)
{
    auto found = m_sounds.find(file);
    if (found == m_sounds.end()) {
        SoundDef def;
        def.file = file;
        found = m_sounds.emplace(file, def).first;
    }
    return found->second;
}

void SoundMgr::preload(const std::string& file)
{
    entry(file);
    if (!file.empty())
        audio().preload(file);
}

int SoundMgr::playEffect(const std::string& file, bool loop)
{
    if (!isSoundOn())
        return INVALID_AUDIO_ID;
    const int64_t now = nowMilliseconds();
    // With an interval of 100 and a last start at 5000, a call at 5060 is refused (60 < 100) and
    // one at 5100 plays. A refused call leaves the start time alone, so rapid repeats cannot put
    // the next sound off forever.
    SoundDef& def = entry(file);
    // The difference stays an integer until it meets the interval, so no precision is lost to
    // the size of the time values.
    if (def.lastStart != NEVER && static_cast<double>(now - def.lastStart) < static_cast<double>(def.interval))
        return INVALID_AUDIO_ID;
    def.lastStart = nowMilliseconds();
    if (file.empty())
        return INVALID_AUDIO_ID;
    return audio().play(file, loop, 1.0f);
}

void SoundMgr::stopEffect(int audioId, const std::string& file)
{
    if (audioId == INVALID_AUDIO_ID)
        return;
    audio().setLoop(audioId, false);
    audio().stop(audioId);
    // Forgetting the last start lets the stopped effect begin again at once, without waiting for
    // its interval.
    if (!file.empty()) {
        const auto found = m_sounds.find(file);
        if (found != m_sounds.end())
            found->second.lastStart = NEVER;
    }
}

// An id from a refused start can be passed in unchecked: it is ignored here, in resumeEffect and
// in setVolume.
void SoundMgr::pauseEffect(int audioId)
{
    if (audioId != INVALID_AUDIO_ID)
        audio().pause(audioId);
}

void SoundMgr::resumeEffect(int audioId)
{
    if (audioId != INVALID_AUDIO_ID)
        audio().resume(audioId);
}

void SoundMgr::setVolume(int audioId, float volume)
{
    if (audioId != INVALID_AUDIO_ID)
        audio().setVolume(audioId, volume);
}

void SoundMgr::pauseAll()
{
    audio().pauseAll();
}

void SoundMgr::resumeAll()
{
    audio().resumeAll();
}

void SoundMgr::unloadAll()
{
    audio().uncacheAll();
}

int SoundMgr::playMusic(const std::string& file, bool stopFirst)
{
    if (!isMusicOn())
        return INVALID_AUDIO_ID;
    // Must happen before the new id is stored, since stopMusic knows only the one in m_musicID.
    if (stopFirst)
        stopMusic();
    m_musicID = file.empty() ? INVALID_AUDIO_ID : audio().play(file, true, 1.0f);
    return m_musicID;
}

void SoundMgr::stopMusic()
{
    if (m_musicID == INVALID_AUDIO_ID)
        return;
    audio().setLoop(m_musicID, false);
    audio().stop(m_musicID);
    m_musicID = INVALID_AUDIO_ID;
}

bool SoundMgr::isSoundOn() const
{
    return settings().getBool(IS_SOUND_ON, true);
}

bool SoundMgr::isMusicOn() const
{
    return settings().getBool(IS_MUSIC_ON, true);
}

void SoundMgr::soundSwitch()
{
    flipSetting(IS_SOUND_ON);
}

// The setting is flipped first, so the check below sees the new state. Going from on to off stops
// the track and starts nothing; going from off to on starts the given file in a loop, or stays
// silent if the name is empty.
void SoundMgr::musicSwitch(const std::string& file)
{
    flipSetting(IS_MUSIC_ON);
    stopMusic();
    if (isMusicOn() && !file.empty())
        m_musicID = audio().play(file, true, 1.0f);
}

void SoundMgr::preloadAll()
{
    // Each file already has its entry, so preload adds nothing to the map during this walk.
    for (const auto& [file, def] : m_sounds)
        preload(file);
}

void SoundMgr::preloadAudio(const std::string& file)
{
    audio().preload(file);
}

// Plays directly: neither the sound setting nor the interval is checked, and no start time is
// recorded.
int SoundMgr::play(const std::string& file, bool loop)
{
    return audio().play(file, loop, 1.0f);
}

void SoundMgr::deviceVibrated()
{
    if (isVibrationOn())
        engine::vibrate(0.5f);
}

bool SoundMgr::isVibrationOn() const
{
    return settings().getBool(IS_VIBRATION_ON, true);
}

void SoundMgr::vibrationSwitch()
{
    flipSetting(IS_VIBRATION_ON);
}

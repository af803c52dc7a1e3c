#include "engine/platform/FileSystem.h"
#include "engine/platform/KeyValueStore.h"
#include "game/app/AppDelegate.h"
#include "game/app/SearchPaths.h"
#include "game/data/EncryptUtil.h"
#include "game/resources/SoundMgr.h"
#include "game/stage/Stage1.h"
#include "tests/game/app/AppTables.h"
#include "tests/support/AppHarness.h"

#include <gtest/gtest.h>

#include <json/json.h>

#include <string>

// Settings stored by earlier builds must keep reading back. The file and key names below are
// spelled out on purpose: a test that took them from the game's own constants would follow a
// rename that makes every player's settings silently fall back to their defaults.

namespace {

struct Setting {
    const char* key;
    Json::Value stored; // in the file an earlier build left
    Json::Value after;  // in the file once the game has read and changed it
};

TEST(SettingsNamesTest, StoredSettingsKeepTheirFileAndKeys)
{
    test::TempDir resources;
    apptest::writeRequiredTables(resources);
    test::AppHarness harness(resources.path());
    const double now = test::AppHarness::EPOCH;
    const Setting settings[] = {
        {"IS_SOUND_ON", false, true},
        {"IS_MUSIC_ON", false, true},
        {"IS_VIBRATION_ON", false, true},
        {"play_game_counts", 41, 42},
        // Three days old, so the reminder is due again and the time moves on.
        {"LAST_NOTICE_TIME", now - 259200, now},
        // The follow prompt's visit: its gift was granted, so coming back leaves the flag; the
        // next trip to the background clears it.
        {"is_following", true, false},
        {"is_promotion_follow_gift", true, true},
        {"KEY_IS_DOWNING_QUELMAPP", true, false},
    };
    Json::Value file(Json::objectValue);
    Json::Value expected(Json::objectValue);
    for (const Setting& s : settings) {
        file[s.key] = s.stored;
        expected[s.key] = s.after;
    }
    ASSERT_TRUE(engine::FileSystem::getInstance().writeStringAtomically(harness.writablePath() + "settings.json",
                                                                        file.toStyledString()));

    SoundMgr* sound = SoundMgr::getInstance();
    EXPECT_FALSE(sound->isSoundOn());
    EXPECT_FALSE(sound->isMusicOn());
    EXPECT_FALSE(sound->isVibrationOn());
    sound->soundSwitch();
    sound->musicSwitch("");
    sound->vibrationSwitch();

    engine::FileSystem::getInstance().setSearchPaths(resourceSearchPaths());
    StageCfg cfg;
    cfg.Sid = cfg.Collection = cfg.Chapter = cfg.Stage = 1;
    Stage1::create(cfg);

    app_library_init();
    engine::Application* app = engine::Application::getInstance();
    app->enterForeground();
    EXPECT_TRUE(engine::KeyValueStore::getInstance().getBool("is_following", false));
    app->enterBackground();

    engine::KeyValueStore::getInstance().flush();
    EXPECT_EQ(EncryptUtil::loadJson("settings.json", false, false), expected);
}

} // namespace

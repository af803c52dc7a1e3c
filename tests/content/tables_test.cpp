/*
 * Checks the pack's data tables against what the game asks of them. The first test runs each
 * loader in a child process, because a bad table ends the process. The others read the raw rows
 * through the fixture's table() and compare them with the game's managers, with the stages' own
 * data and with the files that the file system can find. Most loops over table rows start at 1,
 * leaving out row 0. Ids are gathered into sets first, so that lists of required names can be
 * looked up afterwards.
 */
#include "tests/content/PackFixture.h"

#include "engine/audio/WavDuration.h"
#include "engine/platform/FileSystem.h"
#include "engine/platform/Language.h"
#include "game/data/StageMgr.h"
#include "game/map/CollectMgr.h"
#include "game/resources/GameSound.h"
#include "game/resources/SoundMgr.h"
#include "game/resources/TextMgr.h"
#include "game/resources/TexturesMgr.h"
#include "game/services/AdsMgr.h"
#include "game/services/ChannelMgr.h"
#include "game/services/LBMgr.h"
#include "game/stage/GameColorMgr.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <set>

namespace {

std::string resolved(const std::string& name)
{
    // An empty result is what the tests below take to mean that the pack has no such file.
    return engine::FileSystem::getInstance().fullPathForFilename(name);
}

// The printf conversions of a text, in order ("%%" is none).
std::string conversions(const std::string& text)
{
    // Flags, width, precision and the length letters l and h are dropped, so "%02d of %ld" gives
    // "%d%d". A space counts as a flag, as it does in printf, so "50% done" also gives "%d".
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '%')
            continue;
        std::size_t j = i + 1;
        while (j < text.size() && std::string("-+ #0123456789.lh").find(text[j]) != std::string::npos)
            ++j;
        if (j < text.size() && text[j] != '%')
            out += std::string("%") + text[j];
        // Resuming after the conversion letter keeps the second sign of "%%" from opening a
        // conversion of its own. For a lone "%" at the end, j equals the size, nothing is added
        // and the loop ends.
        i = j;
    }
    return out;
}

} // namespace

using PackDeathTest = PackTest;

// A table that lacks a column, or a numbered run without its closing empty cell, ends the
// game at start-up: each loader must get through the shipped table.
TEST_F(PackDeathTest, EveryTableLoadsThroughTheGamesLoaders)
{
    // Each entry returns a number that must be above zero. Where a known row exists the entry
    // looks it up, so a table that loads but lacks that row fails too; the entries that only
    // compare getInstance() with null show just that the loader came through.
    const std::vector<std::pair<const char*, std::function<std::size_t()>>> loaders = {
        {"Stage01.csv", [] { return StageMgr::getInstance()->getStages().size(); }},
        {"Texts.csv", [] { return TextMgr::VALUE("TID_APP_NAME").size(); }},
        {"sound.csv", [] { return std::size_t(SoundMgr::getInstance() != nullptr); }},
        {"GameSound.csv", [] { return std::size_t(GameSound::getInstance()->getDef("TID_SOUND_CLICK") != nullptr); }},
        {"textures.csv", [] { return TexturesMgr::getInstance()->getDef("purchase").ID.size(); }},
        {"channel.csv", [] { return ChannelMgr::getInstance()->getCurChannelName().size(); }},
        {"ads.json", [] { return std::size_t(AdsMgr::getInstance() != nullptr); }},
        {"leaderboard.csv", [] { return std::size_t(LBMgr::getInstance() != nullptr); }},
        {"GameColor.csv", [] { return std::size_t(GameColorMgr::getInstance()->isPrimary("red")); }},
        {"Collection_01.csv", [] { return std::size_t(CollectMgr::getInstance() != nullptr); }},
    };
    for (const auto& [name, load] : loaders) {
        SCOPED_TRACE(name);
        // The statement runs in a child process, so a loader that ends the process fails this one
        // entry and the loop goes on. Exit code 3 marks a loader that returned but found nothing,
        // and the empty pattern accepts whatever is written to stderr. Managers built in the child
        // do not carry over to this process.
        EXPECT_EXIT(std::exit(load() > 0 ? 0 : 3), ::testing::ExitedWithCode(0), "");
    }
}

// Three primaries that pulse and mix pairwise, plain colours, and a lift sound for each.
TEST_F(PackTest, ColourTableMixesItsPrimaries)
{
    const TableReader t = table("GameColor.csv");
    const ColourRules rules = colours();
    std::vector<std::string> primaries;
    int plain = 0;
    for (unsigned r = 1; r < t.size(); ++r) {
        const std::string id = t.cell(r, "ID");
        EXPECT_NE(GameSound::getInstance()->getDef(t.cell(r, "MoveUpSound")), nullptr) << id;
        // A row is a primary, or plain when it has no Member1; a row that is not primary but names
        // a member is a mixture and is counted in neither group.
        if (t.flagCell(r, "IsPrimary")) {
            primaries.push_back(id);
            EXPECT_GT(t.intCell(r, "PrimaryColorR") + t.intCell(r, "PrimaryColorG") + t.intCell(r, "PrimaryColorB"), 0)
                << id << " has no pulse colour";
        } else if (t.cell(r, "Member1").empty()) {
            ++plain;
        }
    }
    // Too few primaries would leave the pair loop with little or nothing to check, so the test
    // stops here.
    ASSERT_GE(primaries.size(), 3u);
    EXPECT_GE(plain, 2);
    for (const std::string& a : primaries) {
        // Both orders of a pair are tried, so three primaries give six calls, and mix must answer
        // for red with blue as well as for blue with red if those are the primaries.
        for (const std::string& b : primaries) {
            if (a != b) {
                EXPECT_FALSE(rules.mix(a, b).empty()) << a << " and " << b << " mix into nothing";
            }
        }
    }
    for (const StageCfg& cfg : stages())
        for (const PieceRow& piece : pieces(cfg))
            EXPECT_FALSE(GameColorMgr::getInstance()->getColorCfg(piece.colour).ID.empty())
                << "stage " << cfg.Sid << ": " << piece.id << " has the unknown colour " << piece.colour;
}

// Texts used as printf formats hold exactly the conversions their callers pass, in every
// language column.
TEST_F(PackTest, FormatTextsTakeWhatTheirCallersPass)
{
    // The second string is in the form conversions() returns: letters only, in the order the
    // arguments are passed. Changing a caller's arguments means changing its entry here.
    const std::vector<std::pair<std::string, std::string>> formats = {
        {"GIFT_TEXT", "%d"},           {"STORY_HP_TEXT", "%d%d"},      {"TID_RATE_ARE_YOU_HAPPY", "%s"},
        {"TID_RATE_RATE_TITLE", "%s"}, {"TID_KTPLAY_LB_NUM", "%d"},    {"TID_KTPLAY_ALL_PLAYERS", "%d"},
        {"TID_KTPLAY_MY_RANK", "%d"},  {"TID_KTPLAY_MY_BEST", "%d%s"},
    };
    const TableReader t = table("Texts.csv");
    std::set<std::string> checked;
    for (unsigned r = 1; r < t.size(); ++r) {
        const std::string id = t.cell(r, "TID");
        // Stays empty for an id that is not in the list, so an ordinary text must hold no
        // conversion at all. A percent sign meant to be printed has to be written as "%%" even
        // there.
        std::string expected;
        for (const auto& [format, wanted] : formats)
            if (format == id)
                expected = wanted;
        if (!expected.empty())
            checked.insert(id);
        for (const char* column : {"CN", "EN", "KO", "JP"})
            EXPECT_EQ(conversions(t.cell(r, column)), expected) << id << " in " << column;
    }
    // Without this, a format id missing from the table would pass unnoticed, because the loop only
    // visits rows that exist.
    EXPECT_EQ(checked.size(), formats.size());
}

// The texts the game looks up, in every language; a numbered series ends at its first
// missing number, so each must start at 1 and run without a gap.
TEST_F(PackTest, TextTableHoldsWhatTheGameLooksUp)
{
    std::vector<std::string> ids = {"TID_APP_NAME",
                                    "GIFT_TEXT",
                                    "EARPHONE_TEXT",
                                    "STORY_HP_TEXT",
                                    "TID_NO_HP_TIPS",
                                    "TID_GAME_FAILED_TITLE",
                                    "GUIDE_TEXT_STAGE1STEP1",
                                    "GUIDE_TEXT_STAGE1STEP2",
                                    "GUIDE_TEXT_STAGE1STEP3",
                                    "GUIDE_TEXT_BASICRULE47_1",
                                    "GUIDE_TEXT_BASICRULE47_2",
                                    "GUIDE_TEXT_TIPS_1",
                                    "GUIDE_TEXT_HINTS_BASICRULE",
                                    "GUIDE_TEXT_HINTS1",
                                    "GUIDE_TEXT_HINTS2",
                                    "GUIDE_TEXT_PRIMARY2",
                                    "GUIDE_TEXT_PRIMARY3",
                                    "GUIDE_TEXT_PRIMARY4",
                                    "GUIDE_TEXT_PRIMARY5",
                                    "GUIDE_TEXT_STAGE1",
                                    "GUIDE_TEXT_COLLECTION",
                                    "GUIDE_TEXT_STORYEND",
                                    "GUIDE_TEXT_CHOOSE",
                                    "TID_UI_TOVNK1",
                                    "CONTINUE_TEXT",
                                    "STORY_BT",
                                    "STORY_BT_FORK_TITLE",
                                    "STORY_BT_FORK_1",
                                    "STORY_BT_FORK_2",
                                    "OFFICIAL_BT_ADS",
                                    "OFFICIAL_BT_BACK",
                                    "OFFICIAL_TEXT_ADS_TITLE"};
    // The number is the least length of the series. Longer series are welcome, and their extra
    // entries are checked like the rest.
    const std::vector<std::pair<std::string, int>> series = {
        {"TID_UI_NOTICE_WORDS%d", 5},  {"SHARE_OTHER_TEXT%d", 5},
        {"TID_UI_SHARE_WORDS%d", 5},   {"FAIL_TIPS_%d", 7},
        {"GUIDE_TEXT_BASICRULE%d", 1}, {"GUIDE_TEXT_BASICRULE2_%d", 1},
        {"GUIDE_TEXT_PRIMARY1_%d", 1}, {"GUIDE_TEXT_TWO%d", 1},
        {"GUIDE_TEXT_DYEING%d", 6},    {"GUIDE_TEXT_PUZZLEGAME%d", 5},
        {"GUIDE_TEXT_FILL%d", 4}};
    char id[64];
    for (const StageCfg& cfg : stages()) {
        std::snprintf(id, sizeof id, "TITLE_TEXT_%d", cfg.Sid);
        ids.push_back(id);
        if (cfg.IsStoryEnd) {
            std::snprintf(id, sizeof id, "TITLE_TEXT_END_%d", cfg.Sid);
            ids.push_back(id);
        }
    }
    for (const auto& [format, least] : series) {
        int n = 1;
        for (;; ++n) {
            std::snprintf(id, sizeof id, format.c_str(), n);
            // An empty value ends the series, just as a missing id does. With FAIL_TIPS_1 to
            // FAIL_TIPS_7 filled, n stops at 8 and the length is 7; were number 3 empty, n would
            // stop at 3 and the length would be 2, whatever follows.
            if (TextMgr::VALUE(id).empty())
                break;
            ids.push_back(id);
        }
        EXPECT_GE(n - 1, least) << format;
    }
    const TableReader t = table("Texts.csv");
    std::set<std::string> present;
    for (unsigned r = 1; r < t.size(); ++r) {
        // insert() reports false for an id already in the set, which is how a repeated row is
        // caught.
        EXPECT_TRUE(present.insert(t.cell(r, "TID")).second) << t.cell(r, "TID") << " twice";
        for (const char* column : {"CN", "EN", "KO", "JP"})
            EXPECT_FALSE(t.cell(r, column).empty()) << t.cell(r, "TID") << " has no " << column << " text";
    }
    // Has to come after both the series loop, which adds to ids, and the table loop, which fills
    // present.
    for (const std::string& tid : ids)
        EXPECT_TRUE(present.count(tid)) << tid;
    // The reader's two ways of breaking a line: a stored backslash-n and a quoted line break.
    EXPECT_NE(TextMgr::VALUE("EARPHONE_TEXT").find('\n'), std::string::npos);
    bool quotedBreak = false;
    for (unsigned r = 1; r < t.size(); ++r)
        quotedBreak = quotedBreak || t.cell(r, "EN").find('\n') != std::string::npos;
    EXPECT_TRUE(quotedBreak);
}

// Every sound id the game plays names a file of the pack: a short clean tone, or a few
// seconds of music that starts and ends in silence so that it loops cleanly.
TEST_F(PackTest, SoundIdsNameShortWavFiles)
{
    const std::vector<std::string> ids = {
        "TID_SOUND_CLICK",         "TID_SOUND_SCENE_CHANGE", "TID_SOUND_FLIP1",        "TID_SOUND_FLIP2",
        "TID_SOUND_FLIP3",         "TID_SOUND_FLIP4",        "TID_SOUND_GAME_BGM",     "TID_SOUND_BLOCK_DOWN",
        "TID_SOUND_BLOCK_INVALID", "TID_SOUND_COLOR_DYE",    "TID_SOUND_GAME_PROP",    "TID_SOUND_GAME_SUCCESS",
        "TID_SOUND_GAME_FAIL",     "TID_SOUND_LOADING",      "TID_SOUND_START_WIND",   "TID_SOUND_START_BGM",
        "TID_SOUND_CHOOSE_BGM",    "TID_SOUND_GAME_UNLOCK1", "TID_SOUND_GAME_UNLOCK2", "TID_SOUND_STARTACTION_BGM"};
    for (const std::string& id : ids)
        EXPECT_NE(GameSound::getInstance()->getDef(id), nullptr) << id;

    const TableReader sounds = table("sound.csv");
    std::set<std::string> listed;
    for (unsigned r = 1; r < sounds.size(); ++r)
        listed.insert(sounds.cell(r, "ID"));
    const TableReader events = table("GameSound.csv");
    int bound = 0;
    for (unsigned r = 1; r < events.size(); ++r) {
        const std::string id = events.cell(r, "ID");
        const std::string file = events.cell(r, "File");
        bound += !events.cell(r, "Event").empty();
        // The File cell does double duty: it must be an ID listed in sound.csv and also the name
        // of a file in the pack.
        EXPECT_TRUE(listed.count(file)) << id << ": " << file << " is not in sound.csv";
        const std::string path = resolved(file);
        ASSERT_FALSE(path.empty()) << id << ": no file " << file;
        const double seconds = engine::wavDurationSeconds(path);
        // The length test comes first because size() - 4 is unsigned and would wrap round for a
        // shorter id, making compare throw. An id ending in "_BGM" is held to the music limits,
        // any other to those for a tone.
        const bool music = id.size() > 4 && id.compare(id.size() - 4, 4, "_BGM") == 0;
        EXPECT_GT(seconds, music ? 2.0 : 0.03) << file;
        EXPECT_LT(seconds, music ? 8.0 : 1.5) << file;
        const std::string bytes = engine::FileSystem::getInstance().getStringFromFile(path);
        // Guards the fixed offsets below: the reads at 44 and 45 and at the last two bytes must
        // lie inside the file.
        ASSERT_GT(bytes.size(), 48u);
        // 16-bit samples after the 44-byte header: the first and the last are silent.
        auto sample = [&](std::size_t at) { return int16_t(uint8_t(bytes[at]) | uint8_t(bytes[at + 1]) << 8); };
        // The low byte comes first, and the cast to int16_t restores the sign: bytes F0 FF make
        // 0xFFF0, which is -16 and passes, while C0 FF make -64, which just fails. The end check
        // reads the file's last two bytes, so the samples must be the last thing in the file, with
        // no chunk after them.
        EXPECT_LT(std::abs(sample(44)), 64) << file;
        EXPECT_LT(std::abs(sample(bytes.size() - 2)), 64) << file;
    }
    EXPECT_GE(bound, 1);
}

// Every group of the texture table is a picture of the pack, and a sheet's frame list is
// there too; the shared groups and every stage's own group are listed.
TEST_F(PackTest, TextureGroupsResolve)
{
    const TableReader t = table("textures.csv");
    std::set<std::string> groups;
    bool sheet = false, reduced = false, plain = false;
    for (unsigned r = 1; r < t.size(); ++r) {
        const std::string id = t.cell(r, "ID");
        groups.insert(id);
        EXPECT_FALSE(resolved(id + ".png").empty()) << id;
        if (t.cell(r, "Type") == "plist") {
            sheet = true;
            EXPECT_FALSE(resolved(id + ".plist").empty()) << id;
        } else {
            plain = true;
        }
        reduced = reduced || t.cell(r, "Format") == "RGBA4444";
    }
    // The table must hold at least one sheet, one plain picture and one group in the RGBA4444
    // format, so that each kind is covered by the pack. One row may satisfy two of these, as the
    // format is read apart from the type.
    EXPECT_TRUE(sheet && reduced && plain);
    for (const char* id : {"purchase", "game", "game_bg", "set", "stage", "select_bg_01", "select_bg_02", "collection",
                           "picture_01", "picture_02", "picture_03", "picture_04", "picture_05"})
        EXPECT_TRUE(groups.count(id)) << id;
    // Only the group's row is required here; its picture, and its frame list if it is a sheet,
    // were checked in the loop above.
    for (const StageCfg& cfg : stages())
        EXPECT_TRUE(groups.count(cfg.ResGroup)) << "stage " << cfg.Sid << ": " << cfg.ResGroup;
    // These are looked up by file name, outside the groups. Note the lower-case texts.csv: that
    // spelling must resolve too, although the tests above open the table as Texts.csv.
    for (const char* file : {"luanch_icon.png", "loading_bar_00.png", "white_block_round.png", "animation.plist",
                             "vnkd.ttf", "Korean.ttf", "Japanese.ttf", "ads.json", "texts.csv"})
        EXPECT_FALSE(resolved(file).empty()) << file;
}

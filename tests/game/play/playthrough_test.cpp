#include "engine/audio/AudioEngine.h"
#include "engine/render/Canvas.h"
#include "engine/render/Renderer.h"
#include "engine/ui/Button.h"
#include "game/data/DataMgr.h"
#include "game/data/DynamicData.h"
#include "game/data/GameConstants.h"
#include "game/data/StageMgr.h"
#include "game/map/CollectMgr.h"
#include "game/map/SelectLayer.h"
#include "game/resources/SoundMgr.h"
#include "tests/game/play/Playthrough.h"
#include "tests/support/CallRecording.h"
#include "tests/support/Play.h"
#include "tests/support/RedrawCheck.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

using play::Moment;

std::string env(const char* name)
{
    const char* value = std::getenv(name);
    return value ? value : "";
}

const char* momentName(Moment moment)
{
    switch (moment) {
    case Moment::NOTICE:
        return "notice";
    case Moment::OPENING:
        return "opening";
    case Moment::TITLE:
        return "title";
    case Moment::MAP:
        return "map";
    case Moment::STORY_PAGE:
        return "story_page";
    case Moment::SHOP:
        return "shop";
    case Moment::ENTERED:
        return "entered";
    case Moment::STAGE:
        return "stage";
    case Moment::TUTORIAL:
        return "tutorial";
    case Moment::WON:
        return "won";
    case Moment::END_OF_STORY:
        return "end_of_story";
    case Moment::FORK_CHOICE:
        return "fork_choice";
    case Moment::BOOK:
        return "book";
    case Moment::PICTURE:
        return "picture";
    case Moment::SETTINGS:
        return "settings";
    case Moment::TO_BE_CONTINUED:
        return "to_be_continued";
    case Moment::RATING:
        return "rating";
    }
    return "?";
}

// What the progress store and the inventory must hold, from the player's moves and the game's
// rules: a stage entered from its page collects its picture; a first win completes it and
// unlocks its first next stage unless it is a fork, whose chosen branch is unlocked instead;
// only the display's hints button spends a prop (the tutorials' props are free). Kept beside
// the save between the parts of the road, as the player remembers where they were.
struct Progress {
    std::set<int> unlocked{1};
    std::set<int> complete;
    std::set<int> collected;
    int hints = 3;
    int dye = 3;
    int fill = 3;
    bool musicOn = true;

    static std::string line(const std::set<int>& sids)
    {
        std::string out;
        for (int sid : sids)
            out += " " + std::to_string(sid);
        return out;
    }
    static std::set<int> read(std::istringstream in)
    {
        std::set<int> sids;
        for (int sid; in >> sid;)
            sids.insert(sid);
        return sids;
    }
    void save(const std::string& path) const
    {
        std::ofstream out(path);
        out << line(unlocked) << "\n"
            << line(complete) << "\n"
            << line(collected) << "\n"
            << hints << " " << dye << " " << fill << " " << musicOn << "\n";
    }
    bool load(const std::string& path)
    {
        std::ifstream in(path);
        std::string sets[3];
        for (std::string& set : sets)
            std::getline(in, set);
        unlocked = read(std::istringstream(sets[0]));
        complete = read(std::istringstream(sets[1]));
        collected = read(std::istringstream(sets[2]));
        return static_cast<bool>(in >> hints >> dye >> fill >> musicOn);
    }
};

// Every stage of the table, played or not: the stores hold exactly what the player earned.
void expectStores(const Progress& expected, const std::string& where)
{
    SCOPED_TRACE(where);
    DynamicData* save = DynamicData::getInstance();
    std::set<int> unlocked, complete, collected;
    for (const StageCfg& cfg : StageMgr::getInstance()->getStages()) {
        if (save->isStageUnlock(cfg.Sid))
            unlocked.insert(cfg.Sid);
        if (save->isStageComplete(cfg.Sid))
            complete.insert(cfg.Sid);
        if (save->isCollectPicture(cfg.Sid))
            collected.insert(cfg.Sid);
    }
    EXPECT_EQ(unlocked, expected.unlocked);
    EXPECT_EQ(complete, expected.complete);
    EXPECT_EQ(collected, expected.collected);
    DataMgr* data = DataMgr::getInstance();
    EXPECT_EQ(data->getProp(HINTS_PROP_KEY), expected.hints);
    EXPECT_EQ(data->getProp(DYE_PROP_KEY), expected.dye);
    EXPECT_EQ(data->getProp(FILL_STEP_PROP_KEY), expected.fill);
    EXPECT_EQ(SoundMgr::getInstance()->isMusicOn(), expected.musicOn);
}

// Any of the pack's music tracks playing.
bool musicPlaying()
{
    engine::AudioEngine& audio = engine::AudioEngine::getInstance();
    const std::string music = "_bgm.wav";
    for (const engine::AudioCall& call : audio.calls()) {
        if (call.op == "play" && call.path.size() > music.size() &&
            call.path.compare(call.path.size() - music.size(), music.size(), music) == 0 &&
            audio.getState(call.id) == engine::AudioState::Playing)
            return true;
    }
    return false;
}

// The pack from a new install, as a player takes it, in the parts between the restarts of the
// application: each part is a process of its own (run in order by ctest) on the save folder
// PLAY_FOLDER, started a day after the part before.
class PlaythroughTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_shots = env("PLAY_SHOTS");
        play::faultHook() = [this](const std::string& why) {
            ADD_FAILURE() << why;
            shot("fault");
        };
        if (env("PLAY_FOLDER").empty() || env("RES_ROOT").empty())
            FAIL() << "PLAY_FOLDER and RES_ROOT name the save folder and the pack: run the test through ctest";
    }

    std::string saveFolder() const { return env("PLAY_FOLDER"); }
    std::string progressFile() const { return saveFolder() + ".progress"; }

    // PLAY_SHOTS=<folder> keeps a picture of every moment, to look at.
    void shot(const std::string& name)
    {
        if (m_shots.empty())
            return;
        char file[160];
        std::snprintf(file, sizeof file, "%s/road%d_%03d_%s.png", m_shots.c_str(), m_road + 1, ++m_shotCount,
                      name.c_str());
        engine::Renderer::getInstance().getFrameBuffer().saveToPNG(file, false);
    }

    // The part of the road, index from 0, played and checked at every moment.
    void playRoad(int index)
    {
        m_road = index;
        if (index == 0) {
            std::filesystem::remove(progressFile());
        } else {
            ASSERT_TRUE(m_expected.load(progressFile())) << "the part before left no progress";
        }
        m_player.observer = [this](Moment moment, int sid) {
            shot(std::string(momentName(moment)) + (sid ? "_" + std::to_string(sid) : ""));
            check(moment, sid);
        };
        const double start = play::Playthrough::FIRST_START + index * play::Playthrough::DAY;
        ASSERT_TRUE(m_player.launch(env("RES_ROOT"), saveFolder(), start, index == 0));
        // Every frame of the road drawn as the game draws it, checked against a full redraw.
        m_redraw.install();
        // The save as the part before left it; a day on, the hearts are full again.
        expectStores(m_expected, "at the start");
        EXPECT_EQ(DataMgr::getInstance()->getHeart(), DataMgr::getInstance()->getMaxHeart());
        ASSERT_TRUE(m_player.wayIn());
        const std::vector<play::Step> steps = play::roads().at(index);
        for (const play::Step& step : steps) {
            m_step = step;
            ASSERT_TRUE(m_player.step(step)) << "step " << static_cast<int>(step.kind) << " at " << step.sid;
            if (HasFailure())
                return;
        }
        m_player.leave();
        EXPECT_GT(m_redraw.frames(), 0);
        EXPECT_EQ(m_redraw.differingFrames(), 0)
            << "changed-tiles frames unlike the full redraw, first at " << m_redraw.firstDifference();
        m_expected.save(progressFile());
    }

    // The stores at each moment, against what the player's moves must have left.
    void check(Moment moment, int sid)
    {
        DynamicData* save = DynamicData::getInstance();
        DataMgr* data = DataMgr::getInstance();
        const std::string where = std::string(momentName(moment)) + " " + std::to_string(sid);
        switch (moment) {
        case Moment::STORY_PAGE:
            EXPECT_EQ(save->getLastStageSid(), sid) << "the tapped stage becomes the current one";
            break;
        case Moment::ENTERED:
            if (CollectMgr::getInstance()->isCollectSid(sid))
                m_expected.collected.insert(sid);
            expectStores(m_expected, where);
            break;
        case Moment::WON: {
            const StageCfg cfg = StageMgr::getInstance()->getCFG(sid);
            const bool first = m_expected.complete.insert(sid).second;
            EXPECT_EQ(save->getLastCompleted(), sid);
            if (first) {
                EXPECT_EQ(save->getNewComplete(), sid);
                EXPECT_EQ(save->isNewCompleteForks(), cfg.IsForks);
            }
            m_unlockedNow = 0;
            if (cfg.IsForks) {
                EXPECT_EQ(save->getLastForksChoiceSid(), sid);
                EXPECT_EQ(save->getLastStageSid(), 0);
                EXPECT_EQ(save->getNewCompleteForksStage(), sid);
            } else if (!cfg.Next.empty() && !m_expected.unlocked.count(cfg.Next.front())) {
                m_unlockedNow = cfg.Next.front();
                m_expected.unlocked.insert(m_unlockedNow);
                EXPECT_EQ(save->getNewStage(), m_unlockedNow);
                EXPECT_TRUE(save->isNewUnlock());
                EXPECT_EQ(save->getLastStageSid(), m_unlockedNow);
            }
            if (m_player.lastVisit().hints)
                --m_expected.hints;
            expectStores(m_expected, where);
            break;
        }
        case Moment::MAP:
            checkMap(sid, where);
            break;
        case Moment::SHOP:
            EXPECT_EQ(data->getHeart(), 0);
            break;
        case Moment::SETTINGS:
            m_expected.musicOn = !m_expected.musicOn;
            EXPECT_EQ(SoundMgr::getInstance()->isMusicOn(), m_expected.musicOn);
            EXPECT_EQ(musicPlaying(), m_expected.musicOn);
            break;
        case Moment::PICTURE:
            EXPECT_GE(m_player.shares(), 1) << "the picture was shared";
            EXPECT_FALSE(save->canShowCollectGuide()) << "the book's tutorial was touched";
            break;
        case Moment::RATING:
            ++m_ratings;
            break;
        case Moment::TO_BE_CONTINUED:
            EXPECT_EQ(save->getLastStageSid(), sid) << "the stage stays the current one";
            EXPECT_FALSE(save->isStageComplete(sid));
            break;
        default:
            break;
        }
    }

    // The map after a step: the map's acknowledgements of a win, the revealed stage current.
    void checkMap(int sid, const std::string& where)
    {
        DynamicData* save = DynamicData::getInstance();
        SelectLayer* map = play::Playthrough::map();
        ASSERT_NE(map, nullptr);
        EXPECT_FALSE(save->isNewUnlock()) << where << ": the reveal is over";
        if (m_step.kind == play::Step::Kind::STAGE) {
            EXPECT_EQ(save->getNewComplete(), 1) << where;
            EXPECT_EQ(save->getLastCompleted(), 1) << where;
            EXPECT_FALSE(save->isNewCompleteForks()) << where;
            if (m_unlockedNow) {
                EXPECT_EQ(save->getLastStageSid(), m_unlockedNow) << where;
                engine::Button* button = map->getBT(m_unlockedNow, false);
                EXPECT_TRUE(button && button->isVisible()) << where << ": stage " << m_unlockedNow << " shown";
            }
        } else if (m_step.kind == play::Step::Kind::BRANCH) {
            m_expected.unlocked.insert(sid);
            EXPECT_EQ(save->getLastStageSid(), sid) << where;
            engine::Button* button = map->getBT(sid, false);
            EXPECT_TRUE(button && button->isVisible()) << where << ": the branch shown";
        }
        expectStores(m_expected, where);
    }

    test::CallRecording m_recording;
    play::Playthrough m_player;
    test::RedrawCheck m_redraw;
    Progress m_expected;
    play::Step m_step{play::Step::Kind::STAGE};
    int m_unlockedNow = 0;
    int m_ratings = 0;
    int m_road = 0;
    std::string m_shots;
    int m_shotCount = 0;
};

// Launch, notice, opening, title and map; stages 1 to 13 with their tutorials, the collection
// book's tutorial into the book, a picture shared, the music off; the hearts run out twice.
TEST_F(PlaythroughTest, FromANewInstallToStageThirteen)
{
    ASSERT_NO_FATAL_FAILURE(playRoad(0));
    EXPECT_EQ(m_player.heartsBack().sharedGifts, 1) << "the shop's share gift, once a day";
    EXPECT_GE(m_player.heartsBack().waits, 1) << "then the player waits for hearts";
    EXPECT_EQ(m_ratings, 0) << "the rating prompt waits two days";
}

// A day later: the music still off and switched on again; the first forks' first branches, to
// the jigsaw of stage 22.
TEST_F(PlaythroughTest, ARestartOnToTheJigsaw)
{
    ASSERT_NO_FATAL_FAILURE(playRoad(1));
    EXPECT_EQ(m_ratings, 0);
}

// Another day: every ending with its end of the story, the other branch of each fork, and the
// end of the path, where every stage played is complete and every picture of one collected.
TEST_F(PlaythroughTest, AnotherRestartThroughEveryEndingToTheEndOfThePath)
{
    ASSERT_NO_FATAL_FAILURE(playRoad(2));
    EXPECT_EQ(m_ratings, 1) << "two days after the first win, once";
    std::set<int> played, pictures;
    for (const StageCfg& cfg : StageMgr::getInstance()->getStages()) {
        if (DynamicData::getInstance()->isStageComplete(cfg.Sid))
            played.insert(cfg.Sid);
    }
    for (const CollectCfg& row : CollectMgr::getInstance()->getRows()) {
        if (played.count(row.Sid))
            pictures.insert(row.Sid);
    }
    // Every stage the path reaches from stage 1, but those with nothing after them, which open
    // the to-be-continued pop-up instead of a story page.
    std::set<int> playable;
    std::vector<int> open = {1};
    while (!open.empty()) {
        const int sid = open.back();
        open.pop_back();
        if (!StageMgr::getInstance()->isStageBT(sid) || !playable.insert(sid).second)
            continue;
        for (int next : StageMgr::getInstance()->getCFG(sid).Next)
            open.push_back(next);
    }
    EXPECT_EQ(played, playable);
    EXPECT_EQ(m_expected.collected, pictures);
}

} // namespace

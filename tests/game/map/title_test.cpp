/*
 * Runs the map scene with its title on top, frame by frame, and checks positions, sounds, sprite
 * sheets and the back key at exact moments. A test calls open(), which restarts the frame count,
 * and then steps with until(), whose times are absolute seconds since the opening. Taps and
 * advance() run frames that this count does not see, so a test mixing them with until() has to add
 * those frames by hand. Sounds are read from the audio engine's call log, which is emptied at each
 * look, so earlier calls do not leak into a later check.
 */
#include "engine/audio/AudioEngine.h"
#include "engine/render/Sprite.h"
#include "engine/scene/LayerColor.h"
#include "tests/game/map/MapWorld.h"

#include <cmath>

namespace {

using engine::Vec2;
using maptest::MapWorld;

// Length of one frame in seconds. The tests look a frame or more before and after an event, so
// rounding cannot tip a check.
constexpr double TICK = 1.0 / 60;
// Height of the screen, and also how far above its place the map waits while the title stands.
constexpr float H = 1136;

class TitleTest : public MapWorld {
protected:
    // Takes a time since open(), not a duration: until(1) and then until(1.5) runs 60 and then 30
    // frames. A time already passed runs none.
    void until(double seconds)
    {
        // Rounds because sums of TICK may land just under a whole frame, and cutting off the
        // fraction would then lose one.
        const int target = static_cast<int>(std::lround(seconds * 60));
        for (; m_frames < target; ++m_frames)
            tick();
    }
    // The count restarts at zero whatever openMap() does, so the times of until() are measured
    // from its return.
    void open()
    {
        m_frames = 0;
        openMap(true);
    }
    static engine::Button* startButton()
    {
        return dynamic_cast<engine::Button*>(UIHelper::getChild(title(), "StartBT"));
    }
    // Calls of the audio engine since the last look, as "op path".
    static std::vector<engine::AudioCall> audioCalls()
    {
        // The copy has to come before the clear. A test that wants to forget earlier sounds calls
        // this and drops the result.
        std::vector<engine::AudioCall> calls = engine::AudioEngine::getInstance().calls();
        engine::AudioEngine::getInstance().clearCalls();
        return calls;
    }
    // Compares only the end of the path, so the resource folder in front does not matter. The size
    // check keeps the subtraction from wrapping on a path shorter than the file name. The loop
    // flag has to match too.
    static bool played(const std::vector<engine::AudioCall>& calls, const std::string& file, bool loop)
    {
        return std::any_of(calls.begin(), calls.end(), [&](const engine::AudioCall& c) {
            return c.op == "play" && c.loop == loop && c.path.size() >= file.size() &&
                   c.path.compare(c.path.size() - file.size(), file.size(), file) == 0;
        });
    }
    // A toast is recognised as a LayerColor directly under the title at z-order 1000. With no
    // title the list is empty and the answer is 0.
    static int toasts()
    {
        int n = 0;
        for (engine::Node* child : title() ? title()->getChildren() : std::vector<engine::Node*>())
            n += dynamic_cast<engine::LayerColor*>(child) != nullptr && child->getLocalZOrder() == 1000;
        return n;
    }

    // Frames run by until() since open(), plus those a test adds itself.
    int m_frames = 0;
};

TEST_F(TitleTest, TheTitleComesWithItsSoundsOverAMapWaitingAbove)
{
    audioCalls();
    open();
    const std::vector<engine::AudioCall> calls = audioCalls();
    EXPECT_TRUE(played(calls, "start_wind.wav", true));
    EXPECT_TRUE(played(calls, "start_bgm.wav", true));
    ASSERT_NE(title(), nullptr);
    EXPECT_FLOAT_EQ(map()->getPositionY(), H);
    engine::Node* panel = UIHelper::getChild(title(), "StartPanel");
    EXPECT_EQ(panel->getAnchorPoint(), Vec2(0.5f, 0));
    EXPECT_EQ(panel->getPosition(), Vec2(320, 0));
    EXPECT_FALSE(UIHelper::getChild(title(), "QQText")->isVisible());
    auto* logo = dynamic_cast<engine::Sprite*>(UIHelper::getChild(title(), "start_title_cn_1"));
    EXPECT_EQ(logo->getSpriteFrame(), engine::SpriteFrameCache::getInstance().getSpriteFrameByName("about_title.png"));
    EXPECT_FALSE(UIHelper::getChild(title(), "start_title_en_2")->isVisible());
    EXPECT_GT(title()->getBgSprite()->getContentSize().height, H) << "a background taller than the screen";
}

// In Chinese the layout's own title pictures stay.
TEST_F(TitleTest, InChineseTheTitleKeepsItsOwnPictures)
{
    setLanguage(engine::LanguageType::Chinese);
    open();
    auto* logo = dynamic_cast<engine::Sprite*>(UIHelper::getChild(title(), "start_title_cn_1"));
    EXPECT_EQ(logo->getSpriteFrame(),
              engine::SpriteFrameCache::getInstance().getSpriteFrameByName("start_title_cn.png"));
    EXPECT_TRUE(UIHelper::getChild(title(), "start_title_en_2")->isVisible());
}

// Start: the background slides for the time its extra height takes at one screen a second,
// the map comes down in 1 s while the title leaves, and 1 s later the title is gone with its
// sheets; the map's own scroll follows in 0.6 s.
TEST_F(TitleTest, StartSlidesTheTitleAwayAndBringsTheMapDown)
{
    playedUpTo(3);
    open();
    // The slide covers only what the background has beyond the screen. A background 1420 high
    // would give d = 284 and t = 0.25 s.
    const float d = title()->getBgSprite()->getContentSize().height - H;
    const double t = d / H;
    until(1);
    audioCalls();
    tapButton(startButton());
    tapButton(startButton()); // ignored
    // Each tap is reckoned as two frames. The slide is timed from the first tap, so start lies two
    // frames after second 1, while the count below moves on by four for both taps.
    const double start = 1 + 2 * TICK;
    m_frames += 4;
    EXPECT_FALSE(title()->isCanTouch());
    until(start + t - 2 * TICK);
    EXPECT_FLOAT_EQ(map()->getPositionY(), H) << "the map waits for the slide";
    // Two frames before the slide ends the title is already below zero but has not reached its end
    // height of 20 - d. Leaving takes it one more screen down: with d = 284, from -264 to -1400.
    EXPECT_LT(title()->getPositionY(), 0);
    EXPECT_GT(title()->getPositionY(), 20 - d);
    until(start + t + 1 + 2 * TICK);
    EXPECT_EQ(map()->getPosition(), Vec2(0, 0));
    EXPECT_NEAR(title()->getPositionY(), 20 - d - H, 0.5f);
    // The sheets have to outlast the movement, because the title still draws from them until it is
    // removed a second after the map's arrival.
    EXPECT_NE(engine::SpriteFrameCache::getInstance().getSpriteFrameByName("about_title.png"), nullptr);
    EXPECT_NE(map()->m_selectBTsUI->getTimeline(), nullptr);
    until(start + t + 1 + 0.6 - TICK);
    EXPECT_FALSE(map()->isCanTouch());
    until(start + t + 1 + 0.6 + 3 * TICK);
    EXPECT_TRUE(map()->isCanTouch()) << "the opening scroll takes 0.6 s after the arrival";
    until(start + t + 2 - 2 * TICK);
    ASSERT_NE(title(), nullptr);
    until(start + t + 2 + 2 * TICK);
    EXPECT_EQ(title(), nullptr);
    EXPECT_EQ(engine::SpriteFrameCache::getInstance().getSpriteFrameByName("about_title.png"), nullptr);
    EXPECT_EQ(engine::TextureCache::getInstance().getTextureForKey("start.png"), nullptr);
}

TEST_F(TitleTest, StartStopsTheWind)
{
    playedUpTo(3);
    open();
    int wind = -1;
    // A stop call is matched by the sound's id, so the id has to be kept from the play call. The
    // -1 tells that no wind was started.
    for (const engine::AudioCall& call : audioCalls())
        if (call.op == "play" && call.path.find("start_wind.wav") != std::string::npos)
            wind = call.id;
    ASSERT_NE(wind, -1);
    until(0.5);
    tapButton(startButton());
    const std::vector<engine::AudioCall> calls = audioCalls();
    EXPECT_TRUE(std::any_of(calls.begin(), calls.end(),
                            [wind](const engine::AudioCall& c) { return c.op == "stop" && c.id == wind; }));
}

// Back twice within 1.2 s quits; a single back only shows the toast for 1.2 s; after start the
// title ignores the key.
TEST_F(TitleTest, BackTwiceQuitsAndOnceShowsTheToast)
{
    open();
    until(0.5);
    test::TouchDriver::pressBack();
    EXPECT_EQ(toasts(), 1);
    EXPECT_TRUE(title()->isBackPressed());
    // 70 of the 72 frames in 1.2 s, so the second press still falls inside the time in which it
    // quits.
    advance(1.2 - 2 * TICK);
    EXPECT_FALSE(engine::Director::getInstance().isEnded());
    test::TouchDriver::pressBack();
    EXPECT_TRUE(engine::Director::getInstance().isEnded());
}

TEST_F(TitleTest, ASecondBackAfterTheToastLeftOnlyShowsItAgain)
{
    open();
    until(0.5);
    test::TouchDriver::pressBack();
    // 73 frames, one past the toast's time, so the next press counts as a first one again.
    advance(1.2 + TICK);
    EXPECT_EQ(toasts(), 0);
    EXPECT_FALSE(title()->isBackPressed());
    test::TouchDriver::pressBack();
    EXPECT_FALSE(engine::Director::getInstance().isEnded());
    EXPECT_EQ(toasts(), 1);
}

TEST_F(TitleTest, AfterStartTheBackKeyIsIgnored)
{
    playedUpTo(3);
    open();
    until(0.5);
    tapButton(startButton());
    // Two presses in a row would quit while the title still listens, so a director that has not
    // ended shows that both were dropped.
    test::TouchDriver::pressBack();
    test::TouchDriver::pressBack();
    EXPECT_FALSE(engine::Director::getInstance().isEnded());
    EXPECT_EQ(toasts(), 0);
}

// Here the map's own music has to start without a title to wait for.
TEST_F(TitleTest, WithoutTheTitleNeitherWindNorTitleMusicStart)
{
    audioCalls();
    openMap(false);
    advance(2);
    const std::vector<engine::AudioCall> calls = audioCalls();
    EXPECT_FALSE(played(calls, "start_wind.wav", true));
    EXPECT_FALSE(played(calls, "start_bgm.wav", true));
    EXPECT_TRUE(played(calls, "choose_bgm.wav", true));
    EXPECT_EQ(title(), nullptr);
}

// Once the title has taken its sheets away, a picture looked up by name is not there: the sprite
// and the map's buttons keep what they show.
TEST_F(TitleTest, AFrameGoneWithTheTitleFailsSoftly)
{
    playedUpTo(3);
    open();
    auto* logo = dynamic_cast<engine::Sprite*>(UIHelper::getChild(title(), "start_title_cn_1"));
    // The title's removal would otherwise free the logo. The extra reference keeps it usable until
    // the release below.
    logo->retain();
    tapButton(startButton());
    advance(3);
    ASSERT_EQ(title(), nullptr);
    engine::SpriteFrame* shown = logo->getSpriteFrame();
    logo->setSpriteFrame("about_title.png");
    EXPECT_EQ(logo->getSpriteFrame(), shown);
    logo->release();

    engine::SpriteFrameCache::getInstance().removeSpriteFramesFromFile("stage.plist");
    engine::SpriteFrame* before = button(3)->getNormalFrame();
    // Without this check, two null frames would compare equal and the last line would prove
    // nothing.
    ASSERT_NE(before, nullptr);
    map()->addCurrentEffect(button(2));
    EXPECT_EQ(button(3)->getNormalFrame(), before);
}

} // namespace

#include "engine/action/Actions.h"
#include "engine/platform/Random.h"
#include "engine/scene/InputQueue.h"
#include "engine/ui/Button.h"
#include "game/ui/BaseLayer.h"
#include "tests/game/ui/UiFixture.h"

#include <ostream>
#include <vector>

namespace {

using TouchType = engine::Widget::TouchEventType;

// Adds nothing but a create() that returns an autoreleased layer. The caller has to add it to a
// parent before the autorelease pool is drained, or it is gone.
class TestLayer : public BaseLayer {
public:
    static TestLayer* create()
    {
        auto* layer = new TestLayer();
        layer->init();
        layer->autorelease();
        return layer;
    }
};

// The layer joins a scene that is already running, which its timers and actions need in order to
// advance. The scene owns the layer, so m_layer dangles once a test removes it.
class BaseLayerTest : public uitest::UiFixture {
protected:
    void SetUp() override
    {
        m_scene = runNewScene();
        m_layer = TestLayer::create();
        m_scene->addChild(m_layer);
    }

    // Counts click sounds since the test began, as the record is not cleared between steps. The
    // comparison adds 1 for a match and 0 otherwise.
    int clicks() const
    {
        int n = 0;
        for (const std::string& path : played())
            n += path == "click.wav";
        return n;
    }

    engine::Scene* m_scene = nullptr;
    TestLayer* m_layer = nullptr;
};

// One way of pressing a button: the look and sound asked of doBTEffect, and the path the touch
// takes from press to release.
struct PressCase {
    const char* label;
    bool tint;
    BTSoundType sound;
    bool moveFirst;     // a move on the button before the release
    bool releaseInside; // released on the button (ended) or off it (cancelled)
};

void PrintTo(const PressCase& c, std::ostream* out)
{
    *out << c.label;
}

class ButtonEffectTest : public BaseLayerTest, public ::testing::WithParamInterface<PressCase> {};

TEST_P(ButtonEffectTest, PressShrinksAndReleaseRestoresInATenthOfTwoSeconds)
{
    const PressCase& c = GetParam();
    // The tinted look shrinks less, to 0.97, because the colour change also marks the press; the
    // plain look keeps white and shrinks to 0.9.
    const float pressedScale = c.tint ? 0.97f : 0.9f;
    const engine::Color3B pressedColor = c.tint ? engine::Color3B(127, 198, 191) : engine::Color3B::WHITE;
    constexpr int OTHER_ACTION = 77;

    engine::Button* button = engine::Button::create();
    button->setContentSize(engine::Size(100, 100));
    button->setPosition(320, 568);
    m_layer->addChild(button);
    std::vector<TouchType> events;
    button->addTouchEventListener([&](engine::Ref* sender, TouchType type) {
        events.push_back(type);
        m_layer->doBTEffect(sender, type, c.tint, c.sound);
    });
    // Every event first stops what runs on the button.
    const auto runOther = [&] {
        // A repeat-forever action does not finish by itself, so if its tag can no longer be found,
        // the event has stopped it. It is started again before each event, as the previous one
        // removed it.
        engine::Action* spin = engine::RepeatForever::create(engine::RotateBy::create(1, 90));
        spin->setTag(OTHER_ACTION);
        button->runAction(spin);
    };
    // One tick lets the new button settle into the scene before its centre is converted to world
    // space.
    m_harness.tick();
    engine::InputQueue& input = engine::InputQueue::getInstance();
    const engine::Vec2 centre = button->convertToWorldSpace(engine::Vec2(50, 50));

    runOther();
    input.touchBegan(0, centre);
    m_harness.tick();
    ASSERT_EQ(events, std::vector<TouchType>{TouchType::BEGAN});
    EXPECT_EQ(button->getActionByTag(OTHER_ACTION), nullptr);
    EXPECT_FLOAT_EQ(button->getScaleX(), pressedScale);
    EXPECT_FLOAT_EQ(button->getScaleY(), pressedScale);
    EXPECT_EQ(button->getColor(), pressedColor);
    EXPECT_EQ(clicks(), c.sound == BT_SOUND_CLICK ? 1 : 0);

    if (c.moveFirst) {
        runOther();
        // Five units from the centre is still well inside the 100 x 100 button, so the touch stays
        // on it.
        input.touchMoved(0, centre + engine::Vec2(5, 5));
        m_harness.tick();
        ASSERT_EQ(events.back(), TouchType::MOVED);
        EXPECT_EQ(button->getActionByTag(OTHER_ACTION), nullptr);
        // Longer than the 0.2 s a release takes to restore the button, so a restore wrongly
        // started by the move would be complete by now and show as scale 1.
        m_harness.advance(0.5);
        EXPECT_FLOAT_EQ(button->getScaleX(), pressedScale) << "a move leaves the pressed look";
        EXPECT_EQ(button->getColor(), pressedColor);
    }

    runOther();
    // The point (10, 10) is far from the button at (320, 568), which turns the release into a
    // cancel. Both endings must restore the look in the same way.
    input.touchEnded(0, c.releaseInside ? centre : engine::Vec2(10, 10));
    m_harness.tick();
    ASSERT_EQ(events.back(), c.releaseInside ? TouchType::ENDED : TouchType::CANCELED);
    EXPECT_EQ(button->getActionByTag(OTHER_ACTION), nullptr);

    // Halfway through the restore, scale lies strictly between pressed and 1. This tells a gradual
    // restore from a jump.
    m_harness.advance(0.1);
    EXPECT_GT(button->getScaleX(), pressedScale);
    EXPECT_LT(button->getScaleX(), 1.0f);
    // Red goes from 127 back to 255, so it can be caught in between. Without a tint it is 255
    // throughout and there is nothing to check.
    if (c.tint) {
        EXPECT_GT(button->getColor().r, 127);
        EXPECT_LT(button->getColor().r, 255);
    }
    m_harness.advance(0.1);
    EXPECT_FLOAT_EQ(button->getScaleX(), 1.0f);
    EXPECT_FLOAT_EQ(button->getScaleY(), 1.0f);
    EXPECT_EQ(button->getColor(), engine::Color3B::WHITE);
    EXPECT_EQ(clicks(), c.sound == BT_SOUND_CLICK ? 1 : 0) << "only the press clicks";
}

// The label becomes part of the test's name, so it must be unique and made of letters, digits or
// underscores.
INSTANTIATE_TEST_SUITE_P(Table, ButtonEffectTest,
                         ::testing::Values(PressCase{"TintEnded", true, BT_SOUND_CLICK, false, true},
                                           PressCase{"TintCancelled", true, BT_SOUND_CLICK, false, false},
                                           PressCase{"TintMovedEnded", true, BT_SOUND_CLICK, true, true},
                                           PressCase{"TintMovedCancelled", true, BT_SOUND_CLICK, true, false},
                                           PressCase{"PlainEnded", false, BT_SOUND_CLICK, false, true},
                                           PressCase{"PlainCancelled", false, BT_SOUND_CLICK, false, false},
                                           PressCase{"PlainMovedCancelled", false, BT_SOUND_CLICK, true, false},
                                           PressCase{"SilentTintEnded", true, BT_SOUND_NONE, false, true},
                                           PressCase{"SilentPlainMovedEnded", false, BT_SOUND_NONE, true, true}),
                         [](const ::testing::TestParamInfo<PressCase>& info) { return std::string(info.param.label); });

// The last three fields are the flag's expected values right after the call, one tick before the
// delay ends and one tick after.
struct LockCase {
    const char* label;
    bool value;
    bool restore;
    float delay;
    bool now, justBefore, justAfter;
};

TEST_F(BaseLayerTest, TouchLockAndItsTimedRestore)
{
    // The third case shows that a restore sets the flag to true and does not bring back its former
    // value: the flag starts false, is set to true, and is still true after the delay.
    const LockCase cases[] = {
        {"lock for 0.5 s", false, true, 0.5f, false, false, true},
        {"lock for good", false, false, 0.5f, false, false, false},
        {"unlock, restore", true, true, 0.5f, true, true, true},
        {"lock for 1.2 s", false, true, 1.2f, false, false, true},
    };
    for (const LockCase& c : cases) {
        // Starts at the opposite of the value to be set, so that the call has a visible effect.
        // The flag is passed by reference and lives for one round only, which is enough because
        // each round advances past its delay.
        bool flag = !c.value;
        m_layer->setTouch(flag, c.value, c.restore, c.delay);
        EXPECT_EQ(flag, c.now) << c.label;
        m_harness.advance(c.delay - TICK_SECONDS);
        EXPECT_EQ(flag, c.justBefore) << c.label;
        // Two ticks from one before the end lead to one after it: for 0.5 s, from 0.5 - tick to
        // 0.5 + tick.
        m_harness.advance(2 * TICK_SECONDS);
        EXPECT_EQ(flag, c.justAfter) << c.label;
    }
}

// A pending restore goes with its screen. The layer leaves at 0.25 s, the restore would fall due
// at 0.5 s, and at 1.25 s the flag is still locked. Otherwise the timer would write to a flag
// whose owner may no longer exist.
TEST_F(BaseLayerTest, TouchLockStaysWhenTheScreenGoesFirst)
{
    bool flag = true;
    m_layer->setTouch(flag, false, true, 0.5f);
    m_harness.advance(0.25);
    m_layer->removeFromParent();
    m_harness.advance(1);
    EXPECT_FALSE(flag);
}

// The expected files follow the tenth of the share, modulo 4: 0.45 is tenth 4, 4 % 4 = 0, flip1;
// 0.95 is tenth 9, 9 % 4 = 1, flip2. Over ten tenths, flip1 and flip2 come three times each, flip3
// and flip4 twice. The top draw counts as a full 1.0, so 10 % 4 = 2 gives flip3.
TEST_F(BaseLayerTest, FlipSoundsComeThreeThreeTwoTwoInTen)
{
    const struct {
        double share; // rand() / 2^31
        const char* file;
    } cases[] = {{0.0, "flip1.wav"},  {0.05, "flip1.wav"}, {0.15, "flip2.wav"}, {0.25, "flip3.wav"},
                 {0.35, "flip4.wav"}, {0.45, "flip1.wav"}, {0.55, "flip2.wav"}, {0.65, "flip3.wav"},
                 {0.75, "flip4.wav"}, {0.85, "flip1.wav"}, {0.95, "flip2.wav"}, {1.0, "flip3.wav"}};
    for (const auto& c : cases) {
        const double raw = c.share * 2147483648.0;
        // A share of 1.0 would be 2147483648, one more than a 31-bit draw can hold, so it is
        // capped at 2147483647.
        engine::Random::getInstance().force(static_cast<uint32_t>(raw >= 2147483647.0 ? 2147483647.0 : raw));
        m_layer->doFlopSound();
        m_harness.advance(1); // past any minimum interval between two starts
        ASSERT_FALSE(played().empty());
        EXPECT_EQ(played().back(), c.file) << c.share;
    }
}

TEST_F(BaseLayerTest, PlainClick)
{
    m_layer->doNormalBTSound();
    EXPECT_EQ(clicks(), 1);
}

// A screen over another takes the back key only while it can be touched, with a click; any
// other key, or the back key while it is locked, reaches the screen below.
TEST_F(BaseLayerTest, TheBackKeyIsTakenOnlyWhileTheScreenCanBeTouched)
{
    using Key = engine::EventKeyboard::KeyCode;
    std::vector<Key> below;
    // Records what gets through to the lower screen; a key that the upper one takes must not show
    // up here.
    m_layer->addKeyReleasedListener([&below](Key code, engine::Event*) { below.push_back(code); });
    TestLayer* top = TestLayer::create();
    // The higher z-order puts this screen above the first, so its listener gets the key before the
    // lower one.
    m_scene->addChild(top, 1);
    bool canTouch = true;
    std::vector<Key> taken;
    // canTouch is captured by reference, so changing it later in the test changes what the
    // listener does with the next key.
    top->addKeyReleasedListener([&](Key code, engine::Event* event) {
        if (top->takeBackKey(code, event, canTouch))
            taken.push_back(code);
    });
    auto release = [this](Key code) {
        engine::InputQueue::getInstance().keyPressed(code);
        engine::InputQueue::getInstance().keyReleased(code);
        m_harness.advance(TICK_SECONDS);
    };

    release(Key::KEY_BACK);
    EXPECT_EQ(taken, std::vector<Key>{Key::KEY_BACK});
    EXPECT_TRUE(below.empty());
    EXPECT_EQ(clicks(), 1);

    release(Key::KEY_NONE);
    canTouch = false;
    release(Key::KEY_BACK);
    EXPECT_EQ(taken.size(), 1u);
    EXPECT_EQ(below, (std::vector<Key>{Key::KEY_NONE, Key::KEY_BACK}));
    // Still one click: a key that is passed on makes no sound.
    EXPECT_EQ(clicks(), 1);

    // The listener goes with its screen.
    top->removeFromParent();
    // Unlocked again, so that only the removed listener, and not the lock, can explain why the key
    // is no longer taken.
    canTouch = true;
    release(Key::KEY_BACK);
    EXPECT_EQ(taken.size(), 1u);
    EXPECT_EQ(below.size(), 3u);
}

// With a null first argument the delay still has to run and the action still has to follow it,
// between one tick before 0.5 s and one tick after.
TEST_F(BaseLayerTest, ExitRunsTheActionAfterTheDelay)
{
    bool ran = false;
    m_layer->doUIExit(nullptr, engine::CallFunc::create([&] { ran = true; }), "Out", 0.5f);
    m_harness.advance(0.5 - TICK_SECONDS);
    EXPECT_FALSE(ran);
    m_harness.advance(2 * TICK_SECONDS);
    EXPECT_TRUE(ran);
}

} // namespace

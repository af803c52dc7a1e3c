/*
 * Checks the gift rules in UIHelper: which props stage progress opens, which gift a random draw
 * gives, how far hearts may grow, and what the gift pop-up shows and for how long. A test sets
 * progress through DynamicData, forces the next draws on Random, calls UIHelper, and compares the
 * DataMgr inventory with a snapshot taken before the call. Progress, inventory, forced draws and
 * the text table are shared singletons or process-wide state, so setup must come before the call
 * that reads it. The table tests feed one row at a time to a single body, and the row's label
 * becomes the test's name.
 */
#include "engine/platform/Random.h"
#include "engine/render/Sprite.h"
#include "engine/texture/SpriteFrame.h"
#include "engine/texture/SpriteFrameCache.h"
#include "engine/texture/Texture.h"
#include "engine/texture/TextureCache.h"
#include "engine/ui/Text.h"
#include "game/data/DataMgr.h"
#include "game/data/DynamicData.h"
#include "game/data/GameConstants.h"
#include "game/ui/UIHelper.h"
#include "tests/game/ui/UiFixture.h"

#include <cmath>
#include <map>
#include <ostream>
#include <set>

namespace {

using uitest::PostRecorder;

// The timings these tests check, in seconds, written out: a changed timing in a screen fails here.
constexpr float GIFT_UI_SECONDS = 1.75f;

// Stage ids to unlock and stage ids to complete, kept apart because the two are checked
// separately: {{3}, {13, 23}} has stage 23 completed yet not unlocked.
struct Progress {
    std::set<int> unlocked;
    std::set<int> completed;
};

// Only adds progress and never takes it back, so a case that needs less progress than an earlier
// one must begin with a fresh store.
void apply(const Progress& progress)
{
    for (int sid : progress.unlocked)
        DynamicData::getInstance()->setStageUnlock(sid);
    for (int sid : progress.completed)
        DynamicData::getInstance()->stageComplete(sid);
}

// Takes the three prop counts by value. A test can raise one entry of the copy and compare the
// whole map, which also catches a change to a prop that should have stayed as it was.
std::map<std::string, int> props()
{
    DataMgr* inventory = DataMgr::getInstance();
    return {{HINTS_PROP_KEY, inventory->getProp(HINTS_PROP_KEY)},
            {DYE_PROP_KEY, inventory->getProp(DYE_PROP_KEY)},
            {FILL_STEP_PROP_KEY, inventory->getProp(FILL_STEP_PROP_KEY)}};
}

class GiftTest : public uitest::UiFixture {};

// The counters are read through the class, with no object to reset them, so these values hold only
// while nothing earlier in the process has changed them.
TEST_F(GiftTest, ProcessCountersStartValues)
{
    EXPECT_EQ(UIHelper::m_successNums, 0);
    EXPECT_EQ(UIHelper::m_failNums, 0);
    EXPECT_EQ(UIHelper::m_inSelectNums, 4);
    EXPECT_EQ(UIHelper::m_inFollowTime, 0);
    EXPECT_FALSE(UIHelper::m_isMustGiftHp);
}

// One row of stage progress and the answer isPropUnlock must give for the three props.
struct UnlockCase {
    const char* label;
    Progress progress;
    bool hints, dye, fillStep;
};

// One process per case, so each starts from an empty progress store.
void PrintTo(const UnlockCase& c, std::ostream* out)
{
    *out << c.label;
}

class PropUnlockTest : public uitest::UiFixture, public ::testing::WithParamInterface<UnlockCase> {};

TEST_P(PropUnlockTest, FollowsStageProgress)
{
    const UnlockCase& c = GetParam();
    apply(c.progress);
    EXPECT_EQ(UIHelper::isPropUnlock(HINTS_PROP_KEY), c.hints);
    EXPECT_EQ(UIHelper::isPropUnlock(DYE_PROP_KEY), c.dye);
    EXPECT_EQ(UIHelper::isPropUnlock(FILL_STEP_PROP_KEY), c.fillStep);
    // Near misses of a key must be refused, among them the name of the constant itself written as
    // text.
    for (const char* other : {"", "heart", "hints_prop", "HINTS_PROP_KEY"})
        EXPECT_FALSE(UIHelper::isPropUnlock(other)) << other;
}

// Hints need stage 3 unlocked, dye needs stage 13 completed, and the fill step needs stage 23
// unlocked. Near-miss rows keep these apart: stage 13 merely unlocked gives no dye, and stage 23
// completed but not unlocked gives no fill step. OnlyStage23Unlocked shows that a later prop does
// not bring the earlier ones with it. Labels must be unique and made of letters, digits or
// underscores, since they become test names.
INSTANTIATE_TEST_SUITE_P(
    Table, PropUnlockTest,
    ::testing::Values(UnlockCase{"NewGame", {{1}, {}}, false, false, false},
                      UnlockCase{"Stage2Unlocked", {{1, 2}, {1}}, false, false, false},
                      UnlockCase{"Stage3Unlocked", {{3}, {}}, true, false, false},
                      UnlockCase{"Stage13UnlockedNotCompleted", {{3, 13}, {}}, true, false, false},
                      UnlockCase{"Stage13Completed", {{3, 13}, {13}}, true, true, false},
                      UnlockCase{"Stage22Unlocked", {{3, 13, 22}, {13}}, true, true, false},
                      UnlockCase{"Stage23CompletedNotUnlocked", {{3}, {13, 23}}, true, true, false},
                      UnlockCase{"Stage23Unlocked", {{3, 13, 23}, {13}}, true, true, true},
                      UnlockCase{"OnlyStage23Unlocked", {{23}, {}}, false, false, true},
                      UnlockCase{"AllAvailable", {{1, 2, 3, 13, 23}, {1, 2, 13}}, true, true, true}),
    [](const ::testing::TestParamInfo<UnlockCase>& info) { return std::string(info.param.label); });

// One forced draw under a given progress, with the gift it must lead to.
struct PropGiftCase {
    const char* label;
    Progress progress;
    uint32_t random;  // the 32-bit draw
    int code;         // GiftCode returned
    const char* prop; // the prop that grows, or null for hearts
};

void PrintTo(const PropGiftCase& c, std::ostream* out)
{
    *out << c.label;
}

class PropGiftTest : public uitest::UiFixture, public ::testing::WithParamInterface<PropGiftCase> {};

TEST_P(PropGiftTest, GivesTwoOfTheDrawnAvailableProp)
{
    const PropGiftCase& c = GetParam();
    apply(c.progress);
    DataMgr* inventory = DataMgr::getInstance();
    // Makes room below the maximum first; with full hearts the cap would swallow the 2 hearts of
    // the fallback gift and the check below could not see them.
    for (int i = 0; i < 5; ++i)
        inventory->lostHeart();
    const int hearts = inventory->getHeart();
    // The snapshot comes before the gift, and just the drawn prop is raised by 2. In the hearts
    // row it stays unchanged, so no prop may grow there.
    std::map<std::string, int> want = props();
    if (c.prop)
        want[c.prop] += 2;
    PostRecorder propPosts(NOTIFACATION_PROP_CHGED);

    // Forced right before the gift so that no other draw can use the value up.
    engine::Random::getInstance().force(c.random);
    EXPECT_EQ(UIHelper::doPropGift(2), c.code);

    EXPECT_EQ(props(), want);
    // A gift is either a prop or hearts, never both: the heart count moves by 2 only when no prop
    // was given.
    EXPECT_EQ(inventory->getHeart(), c.prop ? hearts : hearts + 2);
    // A prop gift must announce itself exactly once; a heart gift must not post a prop change.
    EXPECT_EQ(propPosts.texts.size(), c.prop ? 1u : 0u);
}

constexpr uint32_t BIG = 0xFFFFFFFFu; // 4294967295 = 3 × 1431655765: divisible by 3, odd
// The draw modulo the number of available props picks from the list in the order hints, dye, fill
// step. With all three, 3 gives index 0 (hints), 4 gives 1 (dye) and 5 gives 2 (fill step); with
// hints and fill step, 5 % 2 = 1 is the fill step. The draw must be taken as unsigned: BIG - 1 =
// 4294967294 leaves 2, while the same bits as a signed -2 would give a negative index. With
// nothing available there is no divisor, hence hearts.
INSTANTIATE_TEST_SUITE_P(
    Table, PropGiftTest,
    ::testing::Values(PropGiftCase{"NoneAvailableGivesHearts", {{1}, {}}, 7, 0, nullptr},
                      PropGiftCase{"HintsOnly0", {{3}, {}}, 0, 1, HINTS_PROP_KEY},
                      PropGiftCase{"HintsOnlyAnyDraw", {{3}, {}}, BIG, 1, HINTS_PROP_KEY},
                      PropGiftCase{"HintsAndFill0", {{3, 23}, {}}, 4, 1, HINTS_PROP_KEY},
                      PropGiftCase{"HintsAndFill1", {{3, 23}, {}}, 5, 3, FILL_STEP_PROP_KEY},
                      PropGiftCase{"DyeAndFill1", {{23}, {13}}, BIG, 3, FILL_STEP_PROP_KEY},
                      PropGiftCase{"All0", {{3, 23}, {13}}, 3, 1, HINTS_PROP_KEY},
                      PropGiftCase{"All1", {{3, 23}, {13}}, 4, 2, DYE_PROP_KEY},
                      PropGiftCase{"All2", {{3, 23}, {13}}, 5, 3, FILL_STEP_PROP_KEY},
                      PropGiftCase{"AllTopDraw", {{3, 23}, {13}}, BIG, 1, HINTS_PROP_KEY},
                      PropGiftCase{"AllBelowTopDraw", {{3, 23}, {13}}, BIG - 1, 3, FILL_STEP_PROP_KEY}),
    [](const ::testing::TestParamInfo<PropGiftCase>& info) { return std::string(info.param.label); });

// No stage is unlocked here, so doPropGift falls back to hearts. With one heart missing, a gift of
// 2 adds just 1; at the maximum a gift of 3 adds nothing and still reports GIFT_HEART.
TEST_F(GiftTest, HeartGiftsStopAtTheMaximum)
{
    DataMgr* inventory = DataMgr::getInstance();
    const int max = inventory->getMaxHeart();
    inventory->lostHeart();
    EXPECT_EQ(UIHelper::doPropGift(2), UIHelper::GIFT_HEART);
    EXPECT_EQ(inventory->getHeart(), max);
    EXPECT_EQ(UIHelper::doHPGift(3), UIHelper::GIFT_HEART);
    EXPECT_EQ(inventory->getHeart(), max);
}

// One choice between a heart and a prop; rand is the first draw, and prop tells whether a prop
// must come out.
struct MixedCase {
    const char* label;
    bool fullHearts;
    int32_t rand;
    bool prop;
};

TEST_F(GiftTest, HeartOrPropGift)
{
    DynamicData::getInstance()->setStageUnlock(3); // hints is the one available prop
    // Turns a fraction of the range 0 to 2147483647 into a draw: 0.29 becomes 622770257 and 0.31
    // becomes 665719930. The fraction must stay below 1, as 1.0 would not fit in an int32_t.
    const auto share = [](double fraction) { return static_cast<int32_t>(fraction * 2147483648.0); };
    // With a heart missing, the border between prop and heart lies between 0.29 and 0.31 of the
    // range. With full hearts a heart would be wasted, so both high and low draws give a prop.
    const MixedCase cases[] = {
        {"full hearts, high draw", true, share(0.99), true},
        {"full hearts, low draw", true, 0, true},
        {"missing heart, draw 0", false, 0, true},
        {"missing heart, draw 0.29", false, share(0.29), true},
        {"missing heart, draw 0.31", false, share(0.31), false},
        {"missing heart, top draw", false, 2147483647, false},
    };
    DataMgr* inventory = DataMgr::getInstance();
    for (const MixedCase& c : cases) {
        // Hearts carry over from case to case. One is taken only when they are full, so a case
        // that gave a prop leaves the gap for the next one, and a case that filled it has it
        // opened again.
        if (c.fullHearts)
            inventory->fullHeart();
        else if (inventory->isFullHeart())
            inventory->lostHeart();
        const int hearts = inventory->getHeart();
        const int hints = inventory->getProp(HINTS_PROP_KEY);
        // Order matters: the first forced value decides heart or prop, the second picks the prop.
        engine::Random::getInstance().force(static_cast<uint32_t>(c.rand));
        engine::Random::getInstance().force(0); // the prop draw, if any
        const int code = UIHelper::hpAndPropGift();
        // A heart gift may leave the second value unused; dropped here, it cannot become the first
        // draw of the next case.
        engine::Random::getInstance().clearForced();
        EXPECT_EQ(code, c.prop ? UIHelper::GIFT_HINTS : UIHelper::GIFT_HEART) << c.label;
        EXPECT_EQ(inventory->getProp(HINTS_PROP_KEY), hints + (c.prop ? 1 : 0)) << c.label;
        EXPECT_EQ(inventory->getHeart(), hearts + (c.prop ? 0 : 1)) << c.label;
    }
}

// The gift pop-up as its layout has it: the icon sprite and the text inside a panel.
engine::Node* buildGiftPopup()
{
    // The icon and the text sit two levels below the pop-up, so setGiftUI has to search the whole
    // subtree and not just direct children.
    engine::Node* popup = engine::Node::create();
    engine::Node* panel = engine::Node::create();
    engine::Sprite* icon = engine::Sprite::create();
    icon->setName("GiftSprite");
    engine::Text* text = engine::Text::create("", "", 20);
    text->setName("GiftText");
    panel->addChild(icon);
    panel->addChild(text);
    popup->addChild(panel);
    return popup;
}

TEST_F(GiftTest, PopupShowsIconAndCountThenGoesAt175Seconds)
{
    // The frames must be in the cache before setGiftUI runs, since the icon is compared with the
    // cached frame of the same name.
    writeFrames("purchase",
                {"purchase_physical.png", "purchase_hints.png", "purchase_dyeing.png", "purchase_fill.png"});
    engine::SpriteFrameCache::getInstance().addSpriteFramesWithFile("purchase.plist");
    engine::Scene* scene = runNewScene();
    // Indexed by gift code: 0 hearts, 1 hints, 2 dye, 3 fill step.
    const char* icons[] = {"purchase_physical.png", "purchase_hints.png", "purchase_dyeing.png", "purchase_fill.png"};
    std::vector<engine::Node*> popups;
    for (int code = 0; code < 4; ++code) {
        engine::Node* popup = buildGiftPopup();
        scene->addChild(popup, UIHelper::POPUP_Z);
        // The count differs from the code, giving \"Gift x1\" for code 0 up to \"Gift x4\" for
        // code 3, so a mix-up of the two arguments shows.
        UIHelper::setGiftUI(popup, code, code + 1);
        auto* icon = static_cast<engine::Sprite*>(UIHelper::getChild(popup, "GiftSprite"));
        EXPECT_EQ(icon->getSpriteFrame(), engine::SpriteFrameCache::getInstance().getSpriteFrameByName(icons[code]))
            << code;
        EXPECT_EQ(static_cast<engine::Text*>(UIHelper::getChild(popup, "GiftText"))->getString(),
                  "Gift x" + std::to_string(code + 1));
        popups.push_back(popup);
        // Keeps the pop-up alive after it leaves the scene, so its parent can still be read; the
        // release below pairs with this.
        popup->retain();
    }
    // Stops one tick short of 1.75 seconds; the two ticks further down end one tick past it, so
    // the moment of leaving is pinned without relying on exact float sums.
    m_harness.advance(GIFT_UI_SECONDS - uitest::UiFixture::TICK_SECONDS);
    for (engine::Node* popup : popups)
        EXPECT_EQ(popup->getParent(), scene) << "not yet";
    m_harness.advance(2 * uitest::UiFixture::TICK_SECONDS);
    for (engine::Node* popup : popups) {
        EXPECT_EQ(popup->getParent(), nullptr) << "gone";
        popup->release();
    }
}

// A text table entry and what the pop-up must show for it with a count of 2.
struct TableTextCase {
    const char* label;
    const char* text;
    const char* shown;
};

// One process per case: the text table is read once.
void PrintTo(const TableTextCase& c, std::ostream* out)
{
    *out << c.label;
}

class GiftTextTest : public uitest::UiFixture, public ::testing::WithParamInterface<TableTextCase> {};

TEST_P(GiftTextTest, CountGoesInOnlyWhenTheTextTakesExactlyOneInteger)
{
    // Must come before the pop-up is filled in: once the table has been read, a new entry would go
    // unnoticed.
    writeTexts({{"GIFT_TEXT", GetParam().text}});
    engine::Scene* scene = runNewScene();
    engine::Node* popup = buildGiftPopup();
    scene->addChild(popup, UIHelper::POPUP_Z);
    UIHelper::setGiftUI(popup, UIHelper::GIFT_HEART, 2);
    EXPECT_EQ(static_cast<engine::Text*>(UIHelper::getChild(popup, "GiftText"))->getString(), GetParam().shown);
}

// The count is put in only where the format takes one int. \"%d%%\" qualifies, as \"%%\" takes no
// argument. The others are shown unformatted, because passing them one int would be undefined:
// \"%s\" and \"%n\" expect pointers, \"%ld\" a long, and \"%*d\" and \"%d of %d\" two ints.
INSTANTIATE_TEST_SUITE_P(
    Table, GiftTextTest,
    ::testing::Values(TableTextCase{"Plain", "Hearts x%d", "Hearts x2"},
                      TableTextCase{"PercentSign", "%d%% more", "2% more"}, TableTextCase{"Padded", "[%03d]", "[002]"},
                      TableTextCase{"AString", "Gift %s", "Gift %s"},
                      TableTextCase{"TwoNumbers", "%d of %d", "%d of %d"},
                      TableTextCase{"NoConversion", "A gift for you", "A gift for you"},
                      TableTextCase{"WritesBack", "x%n", "x%n"}, TableTextCase{"WidthFromArgs", "x%*d", "x%*d"},
                      TableTextCase{"LongInt", "x%ld", "x%ld"}, TableTextCase{"Empty", "", ""}),
    [](const ::testing::TestParamInfo<TableTextCase>& info) { return std::string(info.param.label); });

} // namespace

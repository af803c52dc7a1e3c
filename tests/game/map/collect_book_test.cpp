#include "engine/action/Actions.h"
#include "engine/layout/ActionTimeline.h"
#include "engine/render/Sprite.h"
#include "engine/scene/InputQueue.h"
#include "engine/texture/SpriteFrameCache.h"
#include "engine/ui/Widget.h"
#include "game/map/SelectScene.h"
#include "tests/game/map/BookWorld.h"

#include <cmath>
#include <ostream>

namespace {

using maptest::BookWorld;
using test::TouchDriver;

// The timings these tests check, in seconds, written out: a changed timing in a screen fails here.
constexpr float BOOK_BUMP_HOLD = 0.2f;
constexpr float BOOK_BUMP_SECONDS = 0.08f;
constexpr float BOOK_IN_DELAY = 1.5f;
constexpr float BOOK_OUT_DELAY = 0.1f;
constexpr float BOOK_OUT_SECONDS = 1.0f;
constexpr float BOOK_SPRING_SECONDS = 0.1f;

constexpr float TICK = test::AppHarness::TICK;
const engine::Vec2 HOLDER_MIDDLE(200, 200);

bool shows(engine::Node* node, const std::string& frame)
{
    auto* sprite = dynamic_cast<engine::Sprite*>(node);
    return sprite && sprite->getSpriteFrame() &&
           sprite->getSpriteFrame() == engine::SpriteFrameCache::getInstance().getSpriteFrameByName(frame);
}

class BookTest : public BookWorld {};

TEST_F(BookTest, CardsShowWhatTheProgressHolds)
{
    collect({2, 14});
    CollectScene* book = openBook();
    ASSERT_NE(book, nullptr);
    ASSERT_EQ(book->getPictures().size(), 20u);
    EXPECT_TRUE(shows(card(book, 1, 1), "picture_1_1.png"));
    EXPECT_TRUE(shows(card(book, 2, 1), "picture_2_1.png")) << "the book adds the first two chapters' sheets itself";
    EXPECT_TRUE(shows(card(book, 1, 2), "collection_lock.png"));
    EXPECT_TRUE(shows(card(book, 5, 4), "collection_lock.png"));
    EXPECT_EQ(card(book, 1, 1)->getTag(), 2);
    EXPECT_EQ(card(book, 5, 4)->getTag(), 28);
    EXPECT_EQ(child(book, "CollectBg")->getScale(), 2.0f) << "the background fills the width";
    EXPECT_TRUE(book->isCanTouch());
    EXPECT_TRUE(book->getPageView()->isEnabled());
    EXPECT_EQ(book->getPageView()->getCurrentPageIndex(), 0);
    EXPECT_EQ(played("collection_bgm.wav"), 1);
}

// The book opens 1.5 s after it is built, while the loading screen's fade clears; its
// animation's events play their sounds.
TEST_F(BookTest, OpensAfterTheFadeWithItsSound)
{
    CollectScene* book = openBook();
    ASSERT_NE(book, nullptr);
    EXPECT_EQ(book->getPageView()->getOpacity(), 0);
    advance(BOOK_IN_DELAY - TICK);
    EXPECT_EQ(played("book_open.wav"), 0);
    advance(3 * TICK);
    EXPECT_EQ(played("book_open.wav"), 1);
    advance(0.6);
    EXPECT_EQ(book->getPageView()->getOpacity(), 255);
}

// A place without a row in the table: its card is tagged 0, stays locked and bumps from its
// own place, its own shadow settling with it.
TEST_F(BookTest, APlaceWithoutARowBumpsLikeALockedCard)
{
    encryptedTable("Collection_01.csv", {"Chapt,Nums,Sid,bgRes,PictureRes,ColourR,ColourG,ColourB",
                                         "1,1,2,collection.png,picture_1_1.png,0,0,0"});
    collect({2});
    CollectScene* book = openBookReady();
    engine::Node* placeless = card(book, 1, 2);
    ASSERT_NE(placeless, nullptr);
    EXPECT_EQ(placeless->getTag(), 0);
    EXPECT_TRUE(shows(placeless, "collection_lock.png"));
    engine::Node* shadow = child(book, "Shadow_1_2");
    ASSERT_NE(shadow, nullptr);
    shadow->runAction(engine::MoveBy::create(10, engine::Vec2(50, 0)));

    TouchDriver::tapNode(placeless);
    EXPECT_TRUE(book->isCardHeld());
    advance(BOOK_BUMP_HOLD);
    EXPECT_FALSE(book->isCardHeld());
    EXPECT_EQ(shadow->getNumberOfRunningActions(), 0u) << "its own shadow stopped with it";
    advance(0.1);
    EXPECT_EQ(placeless->getPosition(), HOLDER_MIDDLE);
    EXPECT_TRUE(book->isCanTouch());
}

TEST_F(BookTest, AnEmptyTableGivesABookOfLockedCards)
{
    encryptedTable("Collection_01.csv", {"Chapt,Nums,Sid,bgRes,PictureRes,ColourR,ColourG,ColourB"});
    CollectScene* book = openBookReady();
    for (const CollectScene::Card& c : book->getPictures()) {
        EXPECT_EQ(c.node->getTag(), 0);
        EXPECT_TRUE(shows(c.node, "collection_lock.png"));
    }
    TouchDriver::tapNode(card(book, 1, 3));
    EXPECT_TRUE(book->isCardHeld());
}

// The locked card jumps aside towards its shadow with the book's sound and comes back 0.2 s
// after the tap; the book takes touches again then.
TEST_F(BookTest, ALockedCardBumpsAndComesBack)
{
    CollectScene* book = openBookReady();
    engine::Node* locked = card(book, 1, 3);
    engine::AudioEngine::getInstance().clearCalls();
    TouchDriver::tapNode(locked);
    EXPECT_FALSE(book->isCanTouch());
    EXPECT_FALSE(book->getPageView()->isEnabled());
    EXPECT_EQ(book->getActiveCard(), locked);
    EXPECT_EQ(played("collection_book.wav"), 1);
    advance(BOOK_BUMP_SECONDS);
    EXPECT_NEAR(locked->getPositionX(), HOLDER_MIDDLE.x + 32, 0.01);
    EXPECT_NEAR(locked->getPositionY(), HOLDER_MIDDLE.y - 32, 0.01);
    advance(BOOK_BUMP_HOLD - BOOK_BUMP_SECONDS - 2 * TICK);
    EXPECT_TRUE(book->isCardHeld()) << "not back a tick early";
    advance(2 * TICK);
    EXPECT_FALSE(book->isCardHeld());
    EXPECT_TRUE(book->isCanTouch());
    EXPECT_EQ(book->getActiveCard(), nullptr);
    advance(BOOK_BUMP_SECONDS);
    EXPECT_EQ(locked->getPosition(), HOLDER_MIDDLE);

    TouchDriver::tapNode(locked);
    EXPECT_TRUE(book->isCardHeld()) << "the touch came back";
}

struct TapCase {
    const char* name;
    std::vector<engine::Vec2> path; // from the card's centre
    int holdFrames;
    bool tap;
};

void PrintTo(const TapCase& c, std::ostream* out)
{
    *out << c.name;
}

class TapThresholdTest : public BookWorld, public ::testing::WithParamInterface<TapCase> {};

// Only the horizontal distance from where the touch began counts, and once past 4 points the
// touch is no tap, wherever it ends.
TEST_P(TapThresholdTest, DecidesWhetherACardIsTapped)
{
    const TapCase& c = GetParam();
    CollectScene* book = openBookReady();
    const engine::Vec2 centre = TouchDriver::worldCentre(card(book, 1, 2));
    engine::InputQueue::getInstance().touchBegan(0, centre);
    TouchDriver::tick();
    for (const engine::Vec2& step : c.path) {
        engine::InputQueue::getInstance().touchMoved(0, centre + step);
        TouchDriver::tick();
    }
    TouchDriver::tick(c.holdFrames);
    engine::InputQueue::getInstance().touchEnded(0, centre + (c.path.empty() ? engine::Vec2() : c.path.back()));
    TouchDriver::tick();
    EXPECT_EQ(book->isCardHeld(), c.tap);
}

INSTANTIATE_TEST_SUITE_P(Book, TapThresholdTest,
                         ::testing::Values(TapCase{"Still", {}, 0, true}, TapCase{"LongPress", {}, 150, true},
                                           TapCase{"FourRight", {{2, 0}, {4, 0}}, 0, true},
                                           TapCase{"FourLeft", {{-4, 0}}, 0, true},
                                           TapCase{"Vertical", {{0, 30}, {3, 60}}, 0, true},
                                           TapCase{"FiveRight", {{5, 0}}, 0, false},
                                           TapCase{"OutAndBack", {{30, 0}, {0, 0}}, 0, false}),
                         [](const ::testing::TestParamInfo<TapCase>& info) { return info.param.name; });

struct BandCase {
    const char* name;
    int page;
    float drag; // horizontal, from the middle of the screen
    float x;    // of the page view while the finger is down
};

void PrintTo(const BandCase& c, std::ostream* out)
{
    *out << c.name;
}

class RubberBandTest : public BookWorld, public ::testing::WithParamInterface<BandCase> {};

// The book gives way by half the drag only past its ends, and springs back in 0.1 s.
TEST_P(RubberBandTest, MovesTheEndsOfTheBookByHalfTheDrag)
{
    const BandCase& c = GetParam();
    CollectScene* book = openBookReady();
    book->getPageView()->setCurrentPageIndex(c.page);
    const engine::Vec2 from(320, 300);
    engine::InputQueue::getInstance().touchBegan(0, from);
    TouchDriver::tick();
    for (int i = 1; i <= 10; ++i) {
        engine::InputQueue::getInstance().touchMoved(0, from + engine::Vec2(c.drag * float(i) / 10, 0));
        TouchDriver::tick();
    }
    EXPECT_FLOAT_EQ(book->getPageView()->getPositionX(), c.x);
    engine::InputQueue::getInstance().touchEnded(0, from + engine::Vec2(c.drag, 0));
    TouchDriver::tick();
    advance(BOOK_SPRING_SECONDS);
    EXPECT_FLOAT_EQ(book->getPageView()->getPositionX(), 320);
    EXPECT_FLOAT_EQ(book->getPageView()->getPositionY(), 568);
}

INSTANTIATE_TEST_SUITE_P(
    Book, RubberBandTest,
    ::testing::Values(BandCase{"FirstPageRight", 0, 100, 370}, BandCase{"FirstPageLeft", 0, -100, 320},
                      BandCase{"LastPageLeft", 4, -120, 260}, BandCase{"LastPageRight", 4, 100, 320},
                      BandCase{"MiddlePageRight", 2, 100, 320}, BandCase{"MiddlePageLeft", 2, -100, 320}),
    [](const ::testing::TestParamInfo<BandCase>& info) { return info.param.name; });

// The spring-back eases in: slow at first, there at 0.1 s.
TEST_F(BookTest, TheBookSpringsBackInATenthOfASecond)
{
    CollectScene* book = openBookReady();
    TouchDriver::drag(engine::Vec2(320, 300), engine::Vec2(520, 300), 10);
    const float released = book->getPageView()->getPositionX();
    EXPECT_GT(released, 400);
    advance(BOOK_SPRING_SECONDS - 2 * TICK);
    EXPECT_GT(book->getPageView()->getPositionX(), 320.5f);
    advance(2 * TICK);
    EXPECT_FLOAT_EQ(book->getPageView()->getPositionX(), 320);
}

// The lit page point follows the page, one point a page.
TEST_F(BookTest, PagePointsFollowThePage)
{
    CollectScene* book = openBookReady();
    ASSERT_EQ(book->getPageCount(), 5);
    book->getPageView()->setCurrentPageIndex(3);
    advance(0.1 + TICK);
    for (int i = 1; i <= 5; ++i)
        EXPECT_EQ(child(book, "PagePoint_" + std::to_string(i))->getOpacity(), i == 4 ? 255 : 150) << i;
}

enum class Way { Button, Key };

class BookBackTest : public BookWorld, public ::testing::WithParamInterface<Way> {};

// Back closes the book ("Out" after 0.1 s, with its sound) and 1 s later fades through the
// loading screen to the map, the book turned back to its first page.
TEST_P(BookBackTest, LeavesThroughTheLoadingScreenToTheMap)
{
    CollectScene* book = openBookReady();
    book->getPageView()->setCurrentPageIndex(2);
    engine::AudioEngine::getInstance().clearCalls();
    if (GetParam() == Way::Button)
        TouchDriver::tapNode(child(book, "BackBT"));
    else
        TouchDriver::pressBack();
    EXPECT_FALSE(book->isCanTouch());
    EXPECT_FALSE(book->getPageView()->isEnabled());
    EXPECT_EQ(book->getPageView()->getCurrentPageIndex(), 0);
    EXPECT_EQ(played("click.wav"), 1);
    advance(BOOK_OUT_DELAY - TICK);
    EXPECT_EQ(played("book_close.wav"), 0);
    advance(3 * TICK);
    EXPECT_EQ(played("book_close.wav"), 1);
    // 1.1 s after the release, less two ticks, then a tick past it.
    advance(BOOK_OUT_SECONDS - 4 * TICK);
    EXPECT_EQ(play::childOf<LoadingUI>(play::comingScene()), nullptr) << "not a tick early";
    EXPECT_EQ(played("scene_change.wav"), 0);
    advance(3 * TICK);
    ASSERT_NE(dynamic_cast<engine::TransitionFade*>(engine::Director::getInstance().getRunningScene()), nullptr);
    LoadingUI* loading = play::childOf<LoadingUI>(play::comingScene());
    ASSERT_NE(loading, nullptr);
    EXPECT_EQ(loading->getKind(), 2);
    EXPECT_FALSE(loading->isFromStart());
    EXPECT_EQ(played("scene_change.wav"), 1);
}

INSTANTIATE_TEST_SUITE_P(Book, BookBackTest, ::testing::Values(Way::Button, Way::Key),
                         [](const ::testing::TestParamInfo<Way>& info) {
                             return info.param == Way::Button ? "BackButton" : "BackKey";
                         });

// While a card acts the back key belongs to nobody here: the book stays.
TEST_F(BookTest, BackDoesNothingWhileACardActs)
{
    CollectScene* book = openBookReady();
    TouchDriver::tapNode(card(book, 1, 4));
    ASSERT_FALSE(book->isCanTouch());
    TouchDriver::pressBack();
    advance(BOOK_OUT_DELAY + BOOK_OUT_SECONDS + 0.1);
    EXPECT_EQ(play::childOf<LoadingUI>(play::comingScene()), nullptr);
}

// From the loading screen of kind 1: only the chapters with a collected picture are loaded,
// and the book shows a later chapter's picture from its loaded sheet.
TEST_F(BookTest, ArrivesThroughTheLoadingScreen)
{
    collect({29});
    runScene(LoadingUI::createScene(1, 0, false));
    CollectScene* book = nullptr;
    for (int frame = 0; !book && frame < 10 * 60; ++frame) {
        decodedTicks(1);
        book = play::childOf<CollectScene>(play::comingScene());
    }
    ASSERT_NE(book, nullptr);
    EXPECT_TRUE(shows(card(book, 3, 3), "picture_3_3.png"));
    EXPECT_EQ(engine::SpriteFrameCache::getInstance().getSpriteFrameByName("picture_4_1.png"), nullptr);
}

} // namespace

#include "engine/platform/NotificationCenter.h"
#include "engine/render/Sprite.h"
#include "engine/scene/GLView.h"
#include "engine/texture/SpriteFrameCache.h"
#include "game/data/GameConstants.h"
#include "tests/game/map/BookWorld.h"

namespace {

using maptest::BookWorld;
using test::TouchDriver;

// The timings these tests check, in seconds, written out: a changed timing in a screen fails here.
constexpr float BOOK_TOUCH_BACK_DELAY = 0.5f;
constexpr float PICTURE_CLOSABLE_AFTER = 2.0f;

constexpr float TICK = test::AppHarness::TICK;

bool shows(engine::Node* node, const std::string& frame)
{
    auto* sprite = dynamic_cast<engine::Sprite*>(node);
    return sprite && sprite->getSpriteFrame() == engine::SpriteFrameCache::getInstance().getSpriteFrameByName(frame);
}

class FlipTest : public BookWorld {
protected:
    static int flipSounds()
    {
        int n = 0;
        for (const char* file : {"flip1.wav", "flip2.wav", "flip3.wav", "flip4.wav"})
            n += played(file);
        return n;
    }

    // The book open on the page of (chapt, 1) with the picture (chapt, nums) collected, and a
    // tap on it.
    CollectScene* flip(int sid, int chapt, int nums)
    {
        collect({sid});
        m_book = openBookReady();
        m_book->getPageView()->setCurrentPageIndex(chapt - 1);
        m_card = card(m_book, chapt, nums);
        m_holder = m_card->getParent();
        m_holderPosition = m_holder->getPosition();
        engine::AudioEngine::getInstance().clearCalls();
        TouchDriver::tapNode(m_card);
        return m_book;
    }

    CollectScene* m_book = nullptr;
    engine::Node* m_card = nullptr;
    engine::Node* m_holder = nullptr;
    engine::Vec2 m_holderPosition;
};

// A collected card turns a full turn on its way to the middle, showing its back for the middle
// half-turn, and the picture screen takes its place at 0.8 s; the book stays untouchable.
TEST_F(FlipTest, ACollectedCardSpinsIntoThePictureScreen)
{
    flip(17, 2, 2);
    EXPECT_FALSE(m_book->isCanTouch());
    EXPECT_FALSE(m_book->getPageView()->isEnabled());
    EXPECT_FALSE(m_book->isCardHeld());
    EXPECT_EQ(DynamicData::getInstance()->getLastCollect(), 17);
    EXPECT_EQ(flipSounds(), 1);
    EXPECT_EQ(m_holder->getLocalZOrder(), CollectScene::FLIP_Z);

    advance(0.1 - TICK);
    EXPECT_TRUE(shows(m_card, "picture_2_2.png"));
    advance(2 * TICK);
    EXPECT_TRUE(shows(m_card, "common_collection_back.png"));
    EXPECT_NE(m_holder->getOrbitAngleZ(), 0);
    advance(0.4 - 2 * TICK);
    EXPECT_TRUE(shows(m_card, "common_collection_back.png"));
    advance(2 * TICK);
    EXPECT_TRUE(shows(m_card, "picture_2_2.png"));
    EXPECT_EQ(pictureOf(m_book), nullptr);

    advance(0.3 - 3 * TICK);
    EXPECT_EQ(pictureOf(m_book), nullptr) << "not a tick early";
    EXPECT_NEAR(m_holder->getPositionX(), 320, 1);
    EXPECT_NEAR(m_holder->getPositionY(), 568, 1);
    EXPECT_NEAR(m_holder->getScale(), m_book->getZoom(), 0.01);
    advance(3 * TICK);
    PictureUI* picture = pictureOf(m_book);
    ASSERT_NE(picture, nullptr);
    EXPECT_EQ(picture->getLocalZOrder(), 10000);
    EXPECT_TRUE(shows(child(picture, "PictureSprite"), "picture_2_2.png"));
    EXPECT_EQ(m_holder->getPosition(), m_holderPosition) << "the card went back under the picture";
    EXPECT_FLOAT_EQ(m_holder->getScale(), 0.55f);
    EXPECT_EQ(m_holder->getLocalZOrder(), CollectScene::HOLDER_Z);
    EXPECT_EQ(m_book->getActiveCard(), nullptr);
    EXPECT_FALSE(m_book->isCanTouch());
    advance(5);
    EXPECT_FALSE(m_book->isCanTouch()) << "touch waits for the picture to close";
}

// On a screen wider than the design's 640, the card ends its flip grown with the width and
// (zoom - 1) x (height - 32) / 2 above the middle, where the picture screen shows the picture.
TEST_F(FlipTest, OnAWiderScreenTheCardRisesByItsHeightLessThirtyTwo)
{
    engine::Director::getInstance().getOpenGLView()->setDesignResolutionSize(960, 1136,
                                                                             engine::ResolutionPolicy::EXACT_FIT);
    flip(17, 2, 2);
    const float height = m_card->getContentSize().height;
    ASSERT_GT(height, 32);
    advance(0.8 - 3 * TICK);
    ASSERT_EQ(pictureOf(m_book), nullptr);
    const engine::Size page = m_holder->getParent()->getContentSize();
    EXPECT_NEAR(m_holder->getScale(), 1.5f, 0.01);
    EXPECT_NEAR(m_holder->getPositionX(), page.width / 2, 1);
    EXPECT_NEAR(m_holder->getPositionY(), page.height / 2 + 0.5f * (height - 32) / 2, 1);
}

// The page points (one per page, all five) and the back button fade while the card flips and
// come back under the picture screen.
TEST_F(FlipTest, PagePointsAndBackButtonFadeForTheFlip)
{
    flip(2, 1, 1);
    for (int i = 1; i <= 5; ++i)
        EXPECT_GT(child(m_book, "PagePoint_" + std::to_string(i))->getNumberOfRunningActions(), 0u) << i;
    advance(0.2 + TICK);
    EXPECT_EQ(child(m_book, "BackBT")->getOpacity(), 0);
    advance(0.7);
    EXPECT_EQ(child(m_book, "BackBT")->getOpacity(), 255);
}

// Closing the picture gives the book back half a second later.
TEST_F(FlipTest, TheBookTakesTouchesHalfASecondAfterThePictureCloses)
{
    flip(2, 1, 1);
    advance(0.8 + PICTURE_CLOSABLE_AFTER + 0.1);
    PictureUI* picture = pictureOf(m_book);
    ASSERT_NE(picture, nullptr);
    TouchDriver::tap(engine::Vec2(100, 1000));
    EXPECT_EQ(pictureOf(m_book), nullptr);
    advance(BOOK_TOUCH_BACK_DELAY - 2 * TICK);
    EXPECT_FALSE(m_book->isCanTouch());
    advance(2 * TICK);
    EXPECT_TRUE(m_book->isCanTouch());
    EXPECT_TRUE(m_book->getPageView()->isEnabled());
    TouchDriver::tapNode(card(m_book, 1, 2));
    EXPECT_TRUE(m_book->isCardHeld()) << "a locked card bumps again";
}

} // namespace

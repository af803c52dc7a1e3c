#include "engine/platform/BackgroundFileWriter.h"
#include "game/map/SelectScene.h"
#include "tests/game/map/BookWorld.h"

namespace {

using test::TouchDriver;

// The timings these tests check, in seconds, written out: a changed timing in a screen fails here.
constexpr float BOOK_FLIP_SECONDS = 0.8f;
constexpr float BOOK_IN_DELAY = 1.5f;
constexpr float BOOK_TOUCH_BACK_DELAY = 0.5f;
constexpr float PICTURE_CLOSABLE_AFTER = 2.0f;
constexpr float PICTURE_SHARE_LOCK_SECONDS = 1.0f;

class CollectionRoadTest : public maptest::BookWorld {
protected:
    // Frames until the running scene (not a fade) holds a T.
    template <class T>
    T* waitFor(int seconds)
    {
        for (int frame = 0; frame < seconds * 60; ++frame) {
            decodedTicks(1);
            engine::Scene* running = engine::Director::getInstance().getRunningScene();
            if (!dynamic_cast<engine::TransitionFade*>(running))
                if (T* layer = play::childOf<T>(running))
                    return layer;
        }
        return nullptr;
    }
};

// With the engine's own input, as the map's bar would send the player: through the loading
// screen into the book, a page turned, a collected card opened, its picture shared and
// closed, and back through the loading screen to the map.
TEST_F(CollectionRoadTest, FromTheLoadingScreenThroughTheBookBackToTheMap)
{
    installPackageName("com.example.colours");
    collect({2, 14});
    runScene(LoadingUI::createScene(1, 0, false));
    CollectScene* book = waitFor<CollectScene>(10);
    ASSERT_NE(book, nullptr);
    advance(BOOK_IN_DELAY);

    TouchDriver::drag(engine::Vec2(560, 500), engine::Vec2(160, 500), 12);
    advance(0.5);
    ASSERT_EQ(book->getPageView()->getCurrentPageIndex(), 1);
    EXPECT_FLOAT_EQ(book->getPageView()->getPositionX(), 320);

    TouchDriver::tapNode(card(book, 2, 1));
    advance(BOOK_FLIP_SECONDS + 0.1);
    PictureUI* picture = pictureOf(book);
    ASSERT_NE(picture, nullptr);
    advance(PICTURE_CLOSABLE_AFTER);
    TouchDriver::tapNode(child(picture, "ShareSprite"));
    advance(PICTURE_SHARE_LOCK_SECONDS + 0.1);
    engine::BackgroundFileWriter::getInstance().wait(); // the shot's file
    ASSERT_EQ(shares().size(), 1u);
    EXPECT_NE(shares().front()[2].find("com.example.colours"), std::string::npos);

    TouchDriver::tap(engine::Vec2(320, 1000));
    EXPECT_EQ(pictureOf(book), nullptr);
    advance(BOOK_TOUCH_BACK_DELAY + 0.1);
    TouchDriver::tapNode(child(book, "BackBT"));
    LoadingUI* loading = waitFor<LoadingUI>(5);
    ASSERT_NE(loading, nullptr);
    EXPECT_EQ(loading->getKind(), 2);
    EXPECT_NE(waitFor<SelectScene>(10), nullptr);
}

} // namespace

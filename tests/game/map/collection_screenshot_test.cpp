#include "engine/render/Canvas.h"
#include "engine/render/Renderer.h"
#include "tests/game/map/BookWorld.h"

#include <cstdlib>

namespace {

using test::TouchDriver;

// COLLECTION_SHOTS=<folder> writes the book on its first page with three pictures collected
// (collection_book.png), a card half-way through its flip (collection_flip.png) and the
// picture screen it opens with its lines shown (collection_picture.png), to look at.
class CollectionScreenshotTest : public maptest::BookWorld {
protected:
    void SetUp() override
    {
        BookWorld::SetUp();
        if (IsSkipped())
            return;
        const char* folder = std::getenv("COLLECTION_SHOTS");
        if (!folder)
            GTEST_SKIP() << "set COLLECTION_SHOTS to a folder to write the pictures";
        m_folder = std::string(folder) + "/";
        engine::Renderer::getInstance().install();
    }

    void shoot(const std::string& name)
    {
        ASSERT_TRUE(engine::Renderer::getInstance().getFrameBuffer().saveToPNG(m_folder + name, false));
    }

    std::string m_folder;
};

TEST_F(CollectionScreenshotTest, BookFlipAndPicture)
{
    collect({2, 9, 12});
    CollectScene* book = openBookReady();
    shoot("collection_book.png");
    TouchDriver::tapNode(card(book, 1, 3));
    advance(0.25);
    shoot("collection_flip.png");
    advance(3.0);
    shoot("collection_picture.png");
}

} // namespace

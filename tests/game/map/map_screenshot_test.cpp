#include "tests/game/map/MapWorld.h"

namespace {

// MAP_SHOTS=<folder> writes the title, its slide, and the map under it once it arrived (the
// title is reached from the opening animation, which the headless runner does not play yet):
// title.png, title_slide.png, title_map.png.
class MapScreenshotTest : public maptest::MapWorld {};

TEST_F(MapScreenshotTest, TheTitleAndTheMapItBringsDown)
{
    if (!std::getenv("MAP_SHOTS"))
        GTEST_SKIP() << "set MAP_SHOTS to a folder to write the pictures";
    playedUpTo(7);
    openMap(true);
    advance(2);
    shot("title");
    tapButton(dynamic_cast<engine::Button*>(UIHelper::getChild(title(), "StartBT")));
    advance(0.7);
    shot("title_slide");
    advance(2.5);
    shot("title_map");
}

} // namespace

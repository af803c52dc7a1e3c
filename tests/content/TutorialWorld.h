#pragma once

#include "engine/platform/Language.h"
#include "tests/content/Languages.h"
#include "tests/game/screens/ScreensWorld.h"

#include <functional>
#include <string>
#include <vector>

namespace engine {
class Text;
}
class Stage1;

namespace tutorials {

// A tutorial text at the moment it is fully shown (its fade-in over), in its bubble.
struct Moment {
    std::string where; // the screen, the text node and the text
    engine::Text* text = nullptr;
    engine::Node* bubbleGroup = nullptr; // "TextAnimationNode": the bubble and the guide character
    engine::Node* screen = nullptr;      // the stage tutorial's stage, or the overlay
};
using Seen = std::function<void(const Moment&)>;

using Language = LanguageColumn;

// The stages of the pack that have a tutorial.
const std::vector<int>& tutorialStages();

// The stage tutorials and the map's tutorials of the sample pack played through as a player
// follows them, in the language the test is given: its texts and its fonts.
class TutorialWorld : public screenstest::ScreensWorld {
protected:
    // Sets the language before the game reads its first text (the text table is read once).
    void useLanguage(const Language& language);

    // Enters stage sid through the loading screen and plays its tutorial to its end: every text
    // touched on, the tip brought out once by a tap beside the bobbing blocks, every guided block
    // tapped, every hole touched, the jigsaw piece dragged home. seen is called at every text
    // each time one is fully shown.
    void playStageTutorial(int sid, const Seen& seen);

    // The map's tutorials, each on a map entry that brings it: the first stage, the collection,
    // the ending reached and its fork.
    void playMapTutorials(const Seen& seen);

private:
    Stage1* enterStage(int sid);
};

} // namespace tutorials

/*
 * Plays the stage and map tutorials by touch and passes each text to seen once it is fully shown.
 * For a stage, a loop waits until the tutorial holds still, reports its text, then makes the one
 * touch that state calls for: the overlay's hole, the jigsaw drag, a guided block or a free point.
 * The loop ends when the stage has neither a GuideUI nor a StageGuide left. For the map, the save
 * is brought to successive states, and after each map entry or tap the overlay of the expected
 * kind must appear.
 */
#include "tests/content/TutorialWorld.h"

#include "engine/scene/Scene.h"
#include "engine/ui/Text.h"
#include "game/guide/GuideUI.h"
#include "game/guide/S22GuideUI.h"
#include "game/guide/StageGuide.h"
#include "game/map/LoadingUI.h"
#include "game/stage/BlockObj.h"
#include "game/stage/Stage1.h"
#include "game/ui/UIHelper.h"
#include "tests/support/Play.h"

#include <cstdio>
#include <cstdlib>
#include <map>
#include <optional>
#include <set>
#include <tuple>

namespace tutorials {

namespace {

// A state holds this many frames before the player acts on it: past every fade and the 0.3 s
// in which an overlay ignores touches.
constexpr int SETTLED_FRAMES = 24;
// The longest wait for a tutorial to hold still, and for a map tutorial to appear.
constexpr double SETTLE_SECONDS = 5;
// Bounds the loop of playStageTutorial, so a tutorial that stops reacting to touches fails the
// test instead of running forever.
constexpr int MOST_ROUNDS = 60;

// The steps of each script in which a tap must hit the bobbing blocks.
const std::map<int, std::set<int>> kGuidedSteps = {
    {1, {1, 2}}, {2, {1, 2, 3, 4}}, {4, {1, 2}}, {7, {1, 2}}, {13, {1, 2}}, {17, {3, 4}},
};
// On this stage, at the step below, neither a tap on a block nor one beside it is made: the named
// piece is dragged.
constexpr int JIGSAW_STAGE = 22;
constexpr int JIGSAW_DRAG_STEP = 4;
constexpr const char* JIGSAW_PIECE = "C_1_3";

// The last match in child order wins when several children are of the type; a null parent counts
// as one without children and gives null.
template <class T>
T* lastChild(engine::Node* parent)
{
    T* found = nullptr;
    for (engine::Node* child : parent ? parent->getChildren() : std::vector<engine::Node*>()) {
        if (auto* t = dynamic_cast<T*>(child))
            found = t;
    }
    return found;
}

// Full opacity alone is not enough, since an action may still be running on the text; a null text
// counts as not shown.
bool fullyShown(const engine::Text* text)
{
    return text && text->isVisible() && text->getDisplayedOpacity() == 255 && text->getNumberOfRunningActions() == 0;
}

engine::Text* overlayText(GuideUI* overlay)
{
    return dynamic_cast<engine::Text*>(UIHelper::getChild(overlay, "GuideText"));
}

// What the player sees of a tutorial, to tell when it has stopped changing.
struct Look {
    const void* overlay = nullptr;
    const void* text = nullptr;
    std::string string;
    int opacity = -1;
    // A running action counts as change even in frames where the string and the opacity stay
    // equal.
    bool moving = false;
    bool touchable = false;
    int step = -1;
    bool operator==(const Look&) const = default;
};

// An overlay hides the guide from this look: with a GuideUI present, touchable stays false and
// step stays -1, which is why settle accepts an overlay without asking for touchable.
Look lookOf(Stage1* stage)
{
    Look look;
    if (GuideUI* overlay = lastChild<GuideUI>(stage)) {
        engine::Text* text = overlayText(overlay);
        look.overlay = overlay;
        look.text = text;
        look.string = text ? text->getString() : "";
        look.opacity = text ? text->getDisplayedOpacity() : -1;
        look.moving = text && text->getNumberOfRunningActions() > 0;
        return look;
    }
    if (StageGuide* guide = lastChild<StageGuide>(stage)) {
        engine::Text* text = guide->getCurText();
        look.text = text;
        look.string = text ? text->getString() : "";
        look.opacity = text ? text->getDisplayedOpacity() : -1;
        look.moving = text && text->getNumberOfRunningActions() > 0;
        look.touchable = guide->isTouchEnabled();
        look.step = guide->getStep();
    }
    return look;
}

// Frames until what the player sees has held still for a while.
bool settle(Stage1* stage)
{
    // Any change puts the count back to 0, so a text that changes after 10 still frames needs 24
    // further equal ones. The wait also ends well when the stage has no StageGuide any more, which
    // is how the end of a tutorial gets through.
    Look last;
    int still = 0;
    return play::waitFor(
        [&] {
            const Look look = lookOf(stage);
            still = look == last && !look.moving ? still + 1 : 0;
            last = look;
            // A tutorial without an overlay takes the next touch only once it turns touch on.
            return still >= SETTLED_FRAMES && (look.overlay || look.touchable || !lastChild<StageGuide>(stage));
        },
        SETTLE_SECONDS);
}

std::string describe(const std::string& screen, const engine::Text* text)
{
    return screen + ", " + text->getName() + " \"" + text->getString() + "\"";
}

// A point on the stage off every block and off the display's buttons, for the touches that
// count anywhere.
std::optional<engine::Vec2> anywhere(Stage1* stage)
{
    // The first of these points without a block is taken, so the order is the order of preference.
    for (const engine::Vec2 p : {engine::Vec2(560, 960), engine::Vec2(320, 960), engine::Vec2(560, 300),
                                 engine::Vec2(80, 300), engine::Vec2(320, 250)}) {
        if (!play::blockAt(stage, p))
            return p;
    }
    play::fault("no free point on stage " + std::to_string(stage->getCfg().Sid));
    return std::nullopt;
}

// The mask's position is relative to its parent, while the tap needs world coordinates.
engine::Vec2 holeOf(GuideUI* overlay)
{
    engine::Node* mask = UIHelper::getChild(overlay, "Mask");
    return mask->getParent()->convertToWorldSpace(mask->getPosition());
}

} // namespace

const std::vector<int>& tutorialStages()
{
    static const std::vector<int> sids = {1, 2, 3, 4, 7, 13, 17, 18, 22, 23};
    return sids;
}

void TutorialWorld::useLanguage(const Language& language)
{
    setLanguage(language.language);
}

// Returns null when no stage runs in time, which the caller checks. For stages 1 and 2 the restart
// puts a new Stage1 in place of the first, so the pointer is fetched again once it differs from
// the old one.
Stage1* TutorialWorld::enterStage(int sid)
{
    runScene(LoadingUI::createScene(3, sid, false));
    play::waitFor([this] { return runningStage() != nullptr; }, 30);
    Stage1* stage = runningStage();
    // Stages 1 and 2 show theirs only on the build after a loss, which sets the switch again.
    if (stage && sid <= 2) {
        StageGuide::setIsCanShowGuide(true);
        stage->restart();
        play::waitFor([this, stage] { return runningStage() && runningStage() != stage; }, 3);
        stage = runningStage();
    }
    return stage;
}

void TutorialWorld::playStageTutorial(int sid, const Seen& seen)
{
    Stage1* stage = enterStage(sid);
    ASSERT_NE(stage, nullptr) << "stage " << sid;
    ASSERT_NE(lastChild<StageGuide>(stage), nullptr) << "stage " << sid << " shows no tutorial";
    const std::string screen = "stage " + std::to_string(sid);
    // Stages without an entry, such as 3 or 22, get an empty set, so no step of theirs taps a
    // guided block.
    const std::set<int> guided = kGuidedSteps.count(sid) ? kGuidedSteps.at(sid) : std::set<int>();
    std::tuple<const void*, std::string> lastShown;
    bool tipShown = false;
    for (int round = 0;; ++round) {
        ASSERT_LT(round, MOST_ROUNDS) << screen << ": the tutorial never ends";
        ASSERT_TRUE(settle(stage)) << screen << ": the tutorial never settles";
        GuideUI* overlay = lastChild<GuideUI>(stage);
        StageGuide* guide = lastChild<StageGuide>(stage);
        if (!overlay && !guide)
            return;
        engine::Text* text = overlay ? overlayText(overlay) : guide->getCurText();
        // Several rounds can pass on one text, so it is reported again only after another node or
        // string was shown in between. A text that is not fully shown is skipped, but the touch
        // below is still made.
        if (fullyShown(text) && std::tuple<const void*, std::string>(text, text->getString()) != lastShown) {
            lastShown = {text, text->getString()};
            engine::Node* group =
                overlay ? UIHelper::getChild(overlay, "TextAnimationNode") : guide->getTextAnimationNode();
            seen({describe(screen, text), text, group, overlay ? static_cast<engine::Node*>(overlay) : stage});
        }
        // The overlay goes first: while one is up, the guide's step is not looked at.
        if (overlay) {
            play::tap(holeOf(overlay));
            continue;
        }
        const int step = guide->getStep();
        if (sid == JIGSAW_STAGE && step == JIGSAW_DRAG_STEP) {
            BlockObj* piece = stage->getBlockObj(JIGSAW_PIECE);
            ASSERT_NE(piece, nullptr);
            const std::optional<engine::Vec2> grab = play::pointOn(stage, piece, true);
            ASSERT_TRUE(grab.has_value());
            // The drag moves by the distance from slot to target, not to the target itself, so it
            // fits whichever point of the piece was grabbed. With the slot at (100, 200), pos at
            // (300, 500) and a grab at (110, 205), it ends at (310, 505).
            play::drag(*grab, *grab + (piece->getObj().pos - piece->getSlotPos()), 8);
            continue;
        }
        // On stage 1, the first round at step 1 finds tipShown false and taps beside the blocks;
        // later rounds at steps 1 and 2 tap the guide's block.
        if (guided.count(step) && tipShown) {
            ASSERT_TRUE(play::tapBlock(stage, guide->getGuideObj()->getObj().ID));
            continue;
        }
        // A tap beside the bobbing blocks brings the tip out, once a stage.
        tipShown = tipShown || guided.count(step) > 0;
        const std::optional<engine::Vec2> at = anywhere(stage);
        ASSERT_TRUE(at.has_value());
        play::tap(*at);
    }
}

void TutorialWorld::playMapTutorials(const Seen& seen)
{
    // A failed assertion leaves only this lambda, so the screens after it are still tried.
    auto showOne = [&](const std::string& screen, int kind) {
        GuideUI* shown = nullptr;
        ASSERT_TRUE(play::waitFor(
            [&] {
                // Fetched anew at every check, since the overlay may come late or replace another;
                // the kind keeps a different tutorial from passing for the expected one.
                shown = overlay<GuideUI>();
                return shown && map()->getGuideKind() == kind && fullyShown(overlayText(shown));
            },
            SETTLE_SECONDS))
            << screen << ": no tutorial";
        // Outlasts the 0.3 s in which an overlay ignores touches, which the tap after the third
        // tutorial depends on.
        play::wait(0.4);
        engine::Text* text = overlayText(shown);
        seen({describe(screen, text), text, UIHelper::getChild(shown, "TextAnimationNode"), shown});
    };

    openMap();
    showOne("the map of a new player", 1);

    playedUpTo(5);
    save()->setShowCollectGuide(true);
    openMap();
    showOne("the map after the second win", 2);
    save()->setShowCollectGuide(false);

    playedUpTo(23);
    firstWin(23);
    openMap();
    showOne("the map after the first ending", 3);
    // No new map entry here: the fork's tutorial follows from this tap on the map that is already
    // open.
    play::tap(engine::Vec2(40, 1100));
    showOne("the map's fork after the first ending", 4);
}

} // namespace tutorials

/*
 * Plays the game as a player would: it launches the application, walks from the logo to the map
 * and carries out a list of steps with touches aimed at what the scene shows. wholePack() holds
 * the steps in order and roads() cuts them at the restarts, one list for each process. launch()
 * has to come first, then wayIn(), then step() for each entry. A step normally begins and ends
 * with settleMap(), which may leave a tutorial standing for the next step to answer. Methods
 * return false once something fails, mostly through fault(), and callers pass that up. The share
 * counts, the heart counts and m_visit carry what happened between methods.
 */
#include "tests/game/play/Playthrough.h"

#include "engine/java/JavaBridge.h"
#include "engine/platform/Clock.h"
#include "engine/platform/FileSystem.h"
#include "engine/platform/KeyValueStore.h"
#include "engine/platform/Language.h"
#include "engine/platform/Random.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Application.h"
#include "engine/ui/Button.h"
#include "engine/ui/ScrollView.h"
#include "game/app/AppDelegate.h"
#include "game/data/DynamicData.h"
#include "game/data/StageMgr.h"
#include "game/guide/GuideUI.h"
#include "game/guide/StageGuide.h"
#include "game/map/CollectScene.h"
#include "game/map/ForksChoiceUI.h"
#include "game/map/HeadphoneScene.h"
#include "game/map/LaunchScene.h"
#include "game/map/SelectBTsUI.h"
#include "game/map/SelectScene.h"
#include "game/map/StartAction.h"
#include "game/map/StartLayer.h"
#include "game/map/StoryOverUI.h"
#include "game/resources/TextMgr.h"
#include "game/screens/RateUI.h"
#include "game/screens/SetUI.h"
#include "game/screens/ShopUI.h"
#include "game/screens/StageContinueUI.h"
#include "game/services/JavaCall.h"
#include "game/services/JavaEntryPoints.h"
#include "game/stage/ColorUI.h"
#include "game/stage/GameUI.h"
#include "tests/support/Play.h"

#include <cmath>
#include <filesystem>

namespace play {

namespace {

using engine::Vec2;

// Half of a screen of 640 by 1136.
const Vec2 SCREEN_MIDDLE(320, 568);
// The map's scroll keeps the buttons it brings into view between these heights.
constexpr float VIEW_BOTTOM = 260;
// Together with VIEW_BOTTOM this puts the middle of the free band at height 580, where
// scrollIntoView() aims.
constexpr float VIEW_TOP = 900;
constexpr float VIEW_SIDE = 50; // a button (42 across half) whole on the screen
constexpr const char* PACKAGE_NAME = "org.colourblocks.play";

std::string stageName(int sid)
{
    return "stage " + std::to_string(sid);
}

// The map layer of the scene, or of the scene the running one fades into.
SelectLayer* mapOf(engine::Scene* scene)
{
    return childOf<SelectLayer>(childOf<SelectScene>(scene));
}

// Searches again at each call, so a wait can compare the result with null to see a screen come or
// go. A pointer taken from it must not be used after that screen has closed.
template <class T>
T* overMap()
{
    return childOf<T>(mapOf(settledScene()));
}

// A point on no block of the stage, for the touches of a tutorial that count anywhere.
Vec2 offThePicture(Stage* stage)
{
    // Tried in order, and the first point with no block under it wins.
    for (const Vec2 p : {Vec2(560, 960), Vec2(320, 960), Vec2(560, 300), Vec2(80, 300), Vec2(320, 250)}) {
        if (!blockAt(stage, p))
            return p;
    }
    // Last resort when all five points are covered; this one is not tested against the blocks.
    return Vec2(600, 1100);
}

// The hole of a tutorial overlay (its layout's "Mask"), or anywhere when it has none.
Vec2 holeOf(GuideUI* overlay, Stage* stage)
{
    // The mask's position is given in its parent's space, so it is the parent that converts it to
    // the screen.
    if (engine::Node* mask = UIHelper::getChild(overlay, "Mask"))
        return mask->getParent()->convertToWorldSpace(mask->getPosition());
    // On the map there are no blocks to avoid, so callers pass a null stage and get the middle of
    // the screen.
    return stage ? offThePicture(stage) : SCREEN_MIDDLE;
}

// The last tutorial overlay added to node.
GuideUI* topOverlay(engine::Node* node)
{
    GuideUI* top = nullptr;
    // Later children replace earlier ones in top. A null node gives an empty list and so a null
    // result.
    for (engine::Node* child : node ? node->getChildren() : std::vector<engine::Node*>()) {
        if (auto* overlay = dynamic_cast<GuideUI*>(child))
            top = overlay;
    }
    return top;
}

// The visible button under root whose title is the text of id.
engine::Button* buttonTitled(engine::Node* root, const std::string& id)
{
    // Buttons are compared by the text shown in the current language, so this works where the
    // caller knows a text id but no node name. The search keeps its own stack of open nodes; root
    // must not be null.
    const std::string title = TextMgr::VALUE(id);
    std::vector<engine::Node*> open = {root};
    while (!open.empty()) {
        engine::Node* node = open.back();
        open.pop_back();
        // A hidden node takes its whole subtree out of the search, so a button that is visible
        // itself but sits in a hidden panel is not found.
        if (!node->isVisible())
            continue;
        if (auto* button = dynamic_cast<engine::Button*>(node); button && button->getTitleText() == title)
            return button;
        for (engine::Node* child : node->getChildren())
            open.push_back(child);
    }
    return nullptr;
}

// One entry per block in the order of getObjs(). playInStage() compares two such lists to learn
// whether a tutorial has recoloured the picture.
std::vector<std::string> colours(Stage* stage)
{
    std::vector<std::string> out;
    for (BlockObj* block : stage->getObjs())
        out.push_back(block->getObj().ColorID);
    return out;
}

} // namespace

// Built at the first call and then shared, so the reference stays valid. The order matters: a
// branch is chosen after its fork stage has been played and before the stages listed behind it, as
// with {BRANCH, 15, 1} between stages 15 and 16.
const std::vector<Step>& wholePack()
{
    using K = Step::Kind;
    static const std::vector<Step> steps = [] {
        std::vector<Step> s;
        // Both ends are included, so stages(23, 23) adds a single step.
        auto stages = [&s](int from, int to) {
            for (int sid = from; sid <= to; ++sid)
                s.push_back({K::STAGE, sid});
        };
        // Stage 2's picture brings the collection tutorial, which opens the book.
        stages(1, 2);
        s.push_back({K::BOOK});
        stages(3, 8);
        s.push_back({K::MUSIC});
        stages(9, 13);
        s.push_back({K::RESTART});
        s.push_back({K::MUSIC});
        stages(14, 15);
        s.push_back({K::BRANCH, 15, 1});
        stages(16, 20);
        s.push_back({K::BRANCH, 20, 1});
        stages(21, 22);
        s.push_back({K::RESTART});
        // The first ending: its tutorials lead to its fork's choice, where the other branch opens.
        stages(23, 23);
        s.push_back({K::BRANCH, 20, 2});
        stages(24, 25);
        s.push_back({K::BRANCH, 15, 2});
        stages(26, 26);
        s.push_back({K::BRANCH, 26, 1});
        stages(27, 28);
        s.push_back({K::BRANCH, 26, 2});
        stages(29, 29);
        s.push_back({K::TO_BE_CONTINUED, 30});
        return s;
    }();
    return steps;
}

std::vector<std::vector<Step>> roads()
{
    // Starts with one empty road, and a RESTART opens the next without being stored itself. The
    // two restarts of wholePack() give three roads: the first ends with stage 13, the second runs
    // from the music switch to stage 22, the third begins with stage 23. step() refuses a RESTART,
    // so a runner has to work from these lists.
    std::vector<std::vector<Step>> out(1);
    for (const Step& step : wholePack()) {
        if (step.kind == Step::Kind::RESTART)
            out.emplace_back();
        else
            out.back().push_back(step);
    }
    return out;
}

// --- start and the way in -----------------------------------------------------------------------

bool Playthrough::launch(const std::string& resourceRoot, const std::string& writable, double start, bool newInstall)
{
    namespace fs = std::filesystem;
    // The check below sees the outcome of create_directories, which resets the error. A folder
    // that already exists is no error, and without newInstall it keeps whatever an earlier process
    // wrote there.
    std::error_code error;
    if (newInstall)
        fs::remove_all(writable, error);
    fs::create_directories(writable, error);
    if (error)
        return fault("cannot make the writable folder " + writable + ": " + error.message());

    // The hand-driven clock, the language and the fixed seed are set before the application
    // launches, so that it starts from the same values in each run.
    engine::Clock::getInstance().setManual(start);
    engine::FileSystem& files = engine::FileSystem::getInstance();
    files.setResourceRoot(resourceRoot);
    files.setWritablePath(writable);
    engine::Language::getInstance().set(engine::LanguageType::English);
    engine::Random::getInstance().seed(1);
    // The Java side: the app's names, and the system share sheet, which the player finishes
    // later (the Java side then calls back). Without a version code the ads switch stays on.
    engine::JavaBridge& java = engine::JavaBridge::getInstance();
    java.install(JavaClass::PACKAGE_UTIL, "packageName", "()Ljava/lang/String;",
                 [](const engine::JavaArgs&) { return engine::JavaValue{std::string(PACKAGE_NAME)}; });
    java.install(JavaClass::PACKAGE_UTIL, "versionName", "()Ljava/lang/String;",
                 [](const engine::JavaArgs&) { return engine::JavaValue{std::string("1.0")}; });
    java.install(JavaClass::SHARE, "systemShare",
                 "(Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;)V",
                 [this](const engine::JavaArgs&) {
                     // m_shares only grows and tells a waiting step that a share was started.
                     // m_pendingShares counts those the player has not finished yet. The function
                     // holds this, so the Playthrough has to outlive its use by the bridge.
                     ++m_shares;
                     ++m_pendingShares;
                     return engine::JavaValue{};
                 });

    app_library_init();
    engine::Renderer::getInstance().install();
    if (!engine::Application::getInstance()->launch())
        return fault("the application did not launch");
    return true;
}

// Only the first half of an absence. A caller that comes back in the same process moves the clock
// and enters the foreground itself, as heartsForEnter() does.
void Playthrough::leave()
{
    engine::Application::getInstance()->enterBackground();
}

bool Playthrough::wayIn()
{
    if (!waitFor([] { return childOf<LaunchScene>(settledScene()) != nullptr; }, 1))
        return fault("no launch logo");
    if (!waitFor([] { return childOf<HeadphoneScene>(settledScene()) != nullptr; }, 3))
        return fault("no headphone notice after the logo");
    auto* notice = childOf<HeadphoneScene>(settledScene());
    if (!waitFor([notice] { return notice->isCanTouch(); }, HeadphoneScene::TOUCH_DELAY + 0.5))
        return fault("the notice never takes a touch");
    see(Moment::NOTICE);
    tap(SCREEN_MIDDLE);
    // Looks at the scene being faded in, so the opening is noticed before it has settled. The next
    // wait is for the end of that fade.
    if (!waitFor([] { return childOf<StartAction>(comingScene()) != nullptr; }, 3))
        return fault("no opening after the notice");
    // A later start may skip the opening once it is ready; the first plays it through.
    if (!waitFor([] { return childOf<StartAction>(settledScene()) != nullptr; }, 3))
        return fault("the opening never settles");
    auto* opening = childOf<StartAction>(settledScene());
    wait(1);
    see(Moment::OPENING);
    // Running out of time is no fault here: without a tap the opening plays on, and the next wait
    // leaves it 30 s to finish.
    if (waitFor([opening] { return opening->isReady(); }, StartAction::READY_DELAY + 0.5))
        tap(SCREEN_MIDDLE);
    if (!waitFor([] { return loading() != nullptr; }, 30))
        return fault("no loading screen after the opening");
    // A mismatch is handed to fault(), but the way in still goes on to the title.
    if (loading()->getKind() != 2 || !loading()->isFromStart())
        fault("the loading screen after the opening is not for the map and its title");
    if (!waitFor([] { return childOf<StartLayer>(childOf<SelectScene>(settledScene())) != nullptr; }, 15))
        return fault("no title over the map");
    auto* title = childOf<StartLayer>(childOf<SelectScene>(settledScene()));
    wait(1);
    see(Moment::TITLE);
    if (!tapNamed(title, "StartBT"))
        return false;
    // The title is a child of the map's scene, so only the title goes away here and the scene
    // stays. The map then still has its opening scroll to do, which settleMap() waits out.
    if (!waitFor([] { return childOf<StartLayer>(childOf<SelectScene>(settledScene())) == nullptr; }, 10))
        return fault("the title never leaves");
    if (!settleMap())
        return false;
    see(Moment::MAP);
    return true;
}

// --- the map ------------------------------------------------------------------------------------

SelectLayer* Playthrough::map()
{
    // Null while the settled scene is not the map's; afterWin() and openBook() wait on this to
    // know that the map is back.
    return mapOf(settledScene());
}

// Until the map takes touches, or shows the tutorial that the next step answers (stage 1's,
// the collection book's, the fork choice's). The ending tutorial is touched on the way; a rating
// prompt is answered "later".
bool Playthrough::settleMap()
{
    // 1800 passes, which is 30 s at 60 frames a second when nothing has to be answered. Passes
    // that tap and wait take longer, so the real limit can be higher.
    for (int i = 0; i < 30 * 60; ++i) {
        SelectLayer* layer = map();
        if (layer) {
            if (overMap<GuideUI>()) {
                const int kind = layer->getGuideKind();
                // These kinds are left standing on purpose. True then means that the tutorial is
                // ready for a touch, not that the map is free, and the step that follows has to
                // tap what it points at.
                if (kind == 1 || kind == 2 || kind == 4) {
                    wait(GuideUI::READY_DELAY + 0.1);
                    return true;
                }
                // This kind belongs to no step, so it is tapped here and the loop looks again for
                // whatever comes next.
                if (kind == 3) {
                    wait(GuideUI::READY_DELAY + 0.1);
                    tap(holeOf(overMap<GuideUI>(), nullptr));
                    continue;
                }
            }
            // The prompt hangs under the bottom bar and not under the map layer. Its later button
            // is looked up only after the happy one has been tapped and half a second has passed,
            // so it is searched in what the prompt shows by then.
            if (auto* rate = childOf<RateUI>(layer->m_selectBTsUI)) {
                wait(0.5);
                see(Moment::RATING);
                if (!tapNode(buttonTitled(rate, "TID_RATE_HAPPY"), "the rating prompt's happy button"))
                    return false;
                wait(0.5);
                if (!tapNode(buttonTitled(rate, "TID_RATE_LATER"), "the rating prompt's later button"))
                    return false;
                continue;
            }
            // Both are needed: the steps that follow tap buttons on the bar as well as on the map,
            // so a map that takes touches while its bar is away is not settled yet.
            if (layer->isCanTouch() && layer->m_selectBTsUI->isShown())
                return true;
        }
        frame();
    }
    return fault("the map never settles");
}

// Drags the map, slowly and holding still before letting go so that it does not glide, until
// the button stands clear of the screen's edges, the bottom bar and the top.
bool Playthrough::scrollIntoView(engine::Node* button)
{
    for (int tries = 0; tries < 12; ++tries) {
        // Measured afresh on each try, because the drag before has moved the button and the map
        // may have stopped at its edge.
        const Vec2 at = centreOf(button);
        if (at.y >= VIEW_BOTTOM && at.y <= VIEW_TOP && at.x >= VIEW_SIDE && at.x <= 640 - VIEW_SIDE)
            return true;
        const auto clamp = [](float v) { return std::fmax(-300.0f, std::fmin(300.0f, v)); };
        // A button at (700, 1500) needs (-380, -920), which is cut to (-300, -300). The finger
        // then goes from (470, 730) to (170, 430). Centring the drag on (320, 580) keeps it
        // between 170 and 470 across and 430 and 730 up, well inside the screen; the rest of the
        // way is left to further tries.
        const Vec2 by(clamp(320 - at.x), clamp((VIEW_BOTTOM + VIEW_TOP) / 2 - at.y));
        const Vec2 from = Vec2(320, 580) - by * 0.5f;
        engine::InputQueue::getInstance().touchBegan(0, from);
        frame();
        // Twenty equal moves, one a frame, so that the map sees a drag and not a jump.
        for (int k = 1; k <= 20; ++k) {
            engine::InputQueue::getInstance().touchMoved(0, from + by * (k / 20.0f));
            frame();
        }
        wait(0.3);
        engine::InputQueue::getInstance().touchEnded(0, from + by);
        frame();
        wait(0.5);
    }
    return fault("the map does not bring the button into view");
}

// True says only that the tap was sent. What it opens differs between stages, forks and the last
// button, so each caller waits for the screen it expects.
bool Playthrough::tapOnMap(int sid, bool fork)
{
    SelectLayer* layer = map();
    if (!layer)
        return fault("no map");
    engine::Button* button = layer->getBT(sid, fork);
    if (!button || !button->isVisible())
        return fault("no button of " + stageName(sid) + " on the map");
    // Stage 1's tutorial has its hole over the button.
    if (layer->getGuideKind() != 1 && layer->getGuideKind() != 4 && !scrollIntoView(button))
        return false;
    // The centre is read after the scrolling, since the button is no longer where it was.
    tap(centreOf(button));
    return true;
}

// --- steps --------------------------------------------------------------------------------------

bool Playthrough::step(const Step& step)
{
    switch (step.kind) {
    case Step::Kind::STAGE:
        return playStage(step.sid);
    case Step::Kind::BRANCH:
        return chooseBranch(step.sid, step.branch);
    case Step::Kind::BOOK:
        return openBook();
    case Step::Kind::MUSIC:
        return switchMusic();
    case Step::Kind::TO_BE_CONTINUED:
        return toBeContinued(step.sid);
    case Step::Kind::RESTART:
        return fault("a restart is a new process");
    }
    return false;
}

// Begins on the map and ends there again. Hearts have to be settled before Enter counts, and the
// win has to be complete before afterWin() looks for the way out.
bool Playthrough::playStage(int sid)
{
    if (!settleMap() || !tapOnMap(sid, false))
        return false;
    if (!waitFor([] { return overMap<StoryUI>() != nullptr; }, SelectLayer::OPEN_SCREEN_DELAY + 0.5))
        return fault("no story page for " + stageName(sid));
    StoryUI* page = overMap<StoryUI>();
    wait(1);
    see(Moment::STORY_PAGE, sid);
    if (!heartsForEnter(page) || !enterFromStoryPage(page, sid))
        return false;
    see(Moment::ENTERED, sid);
    // Cleared once the stage is entered and before playInStage() fills it, so it describes this
    // stage alone.
    m_visit = Visit();
    if (!playInStage(sid))
        return false;
    see(Moment::WON, sid);
    if (!afterWin(sid))
        return false;
    see(Moment::MAP, sid);
    return true;
}

// With no heart left, Enter shows the tip and then the shop: the shop's share gift, once a
// day; otherwise the player leaves the game until hearts come back.
bool Playthrough::heartsForEnter(engine::Node* page)
{
    // Brings in the hearts that time has already earned; without this the count could still read 0
    // although one is due.
    DataMgr* data = DataMgr::getInstance();
    data->restoreHeart();
    if (data->getHeart() > 0)
        return true;
    // This Enter is meant to fail and bring the shop. The stage itself is entered later by
    // enterFromStoryPage(), after this method has returned true.
    if (!tapNamed(page, "EnterBT"))
        return false;
    if (!waitFor([] { return overMap<ShopUI>() != nullptr; }, 3))
        return fault("no shop after Enter without hearts");
    ShopUI* shop = overMap<ShopUI>();
    wait(ShopUI::TOUCH_ON_DELAY + 0.1);
    // The page comes in as a plain node, but the cast is unchecked, so callers have to pass a
    // StoryUI.
    see(Moment::SHOP, static_cast<StoryUI*>(page)->getCfg().Sid);
    if (shop->getGiftType() == ShopUI::GIFT_READY) {
        if (!shareGift(shop))
            return false;
        ++m_heartsBack.sharedGifts;
    }
    if (!tapNamed(shop, "BackBT"))
        return false;
    if (!waitFor([] { return overMap<ShopUI>() == nullptr; }, ShopUI::EXIT_SECONDS + 0.5))
        return fault("the shop does not close");
    // Still 0 means that no gift was ready, so only time can help.
    if (data->getHeart() == 0) {
        // Away long enough for three hearts.
        leave();
        // 930 s: three hearts at 300 s each and 30 s to spare. The clock jumps between background
        // and foreground, so the game meets the absence as a whole when it returns.
        engine::Clock::getInstance().advance(3 * 300 + 30);
        engine::Application::getInstance()->enterForeground();
        ++m_heartsBack.waits;
        // The page shows the hearts come back at its next poll.
        wait(1);
    }
    auto* story = static_cast<StoryUI*>(page);
    if (!waitFor([story] { return story->isCanTouch(); }, 3))
        return fault("the story page stays locked after the shop");
    return true;
}

// The gift button, the share sheet finished by the player, the Java side's success, the heart.
bool Playthrough::shareGift(engine::Node* shop)
{
    // Both counts are taken before the tap, because the checks below look at the change and not at
    // a fixed number.
    const int hearts = DataMgr::getInstance()->getHeart();
    const int before = m_shares;
    if (!tapNamed(shop, "VideoBT"))
        return false;
    if (!waitFor([this, before] { return m_shares > before; }, 2))
        return fault("the shop's gift button started no share");
    wait(1);
    // Plays the Java side's part, one success for each share still open. The gift is given only
    // after this call, which is why the heart is checked later.
    for (; m_pendingShares > 0; --m_pendingShares)
        Java_com_framework_common_Share_nativeShareSuccessNotification(nullptr, nullptr);
    wait(ShopUI::GIFT_UI_DELAY + 2);
    if (DataMgr::getInstance()->getHeart() != hearts + 1)
        return fault("the shared gift gave no heart");
    return true;
}

bool Playthrough::playInStage(int sid)
{
    if (!waitFor([sid] { return stage() && stage()->getCfg().Sid == sid; }, 20))
        return fault("no " + stageName(sid) + " after its loading screen");
    Stage1* s = stage();
    wait(1.6);
    see(Moment::STAGE, sid);
    if (childOf<StageGuide>(s)) {
        // The picture as it was built, kept to find out below whether the tutorial has changed it.
        const std::vector<std::string> before = colours(s);
        m_visit.tutorial = true;
        if (!followTutorial(s))
            return false;
        see(Moment::TUTORIAL, sid);
        // The hints tutorial ends in hint mode, which builds the stage again.
        if (TipsMgr::getInstance()->isTiping()) {
            // A rebuilt stage is a new object, so a different pointer marks the change. The old
            // one must not be touched after this, and s is taken again.
            if (!waitFor([s] { return stage() && stage() != s; }, 3))
                return fault(stageName(sid) + " is not built again in hint mode");
            s = stage();
        } else if (!s->isWin() && colours(s) != before) {
            // The stored solution starts from the picture as it was built: the guided moves
            // left another, so the player takes a hint.
            if (!useHints(s))
                return false;
            s = stage();
        }
    }
    // Pieces go first, because a jigsaw that is not complete cannot be finished by the hints
    // alone. A stage without pieces left to place passes straight through.
    if (!s->isPuzzleComplete() && !dragPiecesHome(s))
        return false;
    // Placing the last piece may already win the stage; hints are played only when it has not.
    return s->isWin() || winByHints(s);
}

// A tutorial followed as it asks: its overlay's hole (or anywhere), the bobbing region, a
// jigsaw piece dragged home, or a touch anywhere to go on; each once the tutorial is ready.
bool Playthrough::followTutorial(Stage1* s)
{
    // Sixty turns bound a tutorial that never moves on. The guide and its overlay are looked up
    // again in each turn, since a touch may have removed or replaced them.
    for (int turns = 0; turns < 60; ++turns) {
        auto* guide = childOf<StageGuide>(s);
        if (!guide) {
            // A last overlay of its own may still stand.
            if (GuideUI* overlay = topOverlay(s)) {
                wait(GuideUI::READY_DELAY + 0.1);
                tap(holeOf(overlay, s));
                wait(0.5);
                continue;
            }
            // The guide can end with the colour screen open over the stage. It has to be closed,
            // or the touches that follow would not reach the blocks.
            if (auto* colours = childOf<ColorUI>(s)) {
                wait(0.5);
                if (!tapNamed(colours, "BackBT"))
                    return false;
                wait(ColorUI::EXIT_SECONDS + 0.5);
                continue;
            }
            return true;
        }
        if (GuideUI* overlay = topOverlay(s)) {
            wait(GuideUI::READY_DELAY + 0.1);
            tap(holeOf(overlay, s));
            wait(0.7);
            continue;
        }
        if (!waitFor([guide] { return guide->isTouchEnabled(); }, 3))
            return fault("the tutorial of " + stageName(s->getCfg().Sid) + " never takes a touch");
        // With no guided block the tutorial waits for a touch anywhere, which is sent to a point
        // off the picture so that it colours nothing.
        BlockObj* guided = guide->getGuideObj();
        if (guided && guided->isPuzzle()) {
            const std::optional<Vec2> grab = pointOn(s, guided, true);
            if (!grab)
                return false;
            engine::Node* parent = guided->getObj().node->getParent();
            // Home minus slot, both turned into screen points first so that a scaled parent is
            // allowed for. With a scale of 0.5, a slot at (100, 200) and a home at (300, 500) give
            // a way of (100, 150). The way is added to the point grabbed, so the piece need not be
            // held by its centre.
            const Vec2 way =
                parent->convertToWorldSpace(guided->getObj().pos) - parent->convertToWorldSpace(guided->getSlotPos());
            drag(*grab, *grab + way, 12);
        } else if (guided) {
            const std::optional<Vec2> at = pointOn(s, guided);
            if (!at)
                return false;
            tap(*at);
        } else {
            tap(offThePicture(s));
        }
        wait(0.9);
    }
    return fault("the tutorial of " + stageName(s->getCfg().Sid) + " never ends");
}

// The display's hints button: the stage built again in hint mode, one hints prop spent.
bool Playthrough::useHints(Stage1* s)
{
    if (!waitFor([s] { return s->isCanTouch(); }, 3))
        return fault(stageName(s->getCfg().Sid) + " is not touchable after its tutorial");
    if (!tapNamed(s->getGameUI(), "HintsBT"))
        return false;
    // From here on s is the old stage, and the caller has to fetch the new one with stage().
    if (!waitFor([s] { return stage() && stage() != s; }, 3))
        return fault("the hints button did not build " + stageName(s->getCfg().Sid) + " again");
    if (!TipsMgr::getInstance()->isTiping())
        return fault("the hints button did not start hint mode");
    m_visit.hints = true;
    return true;
}

// Every jigsaw piece still away dragged from its slot to its home.
bool Playthrough::dragPiecesHome(Stage1* s)
{
    if (!waitFor([s] { return s->isCanTouch(); }, 3))
        return fault("the jigsaw never takes a touch");
    // A piece that is already home no longer answers isPuzzle() and is passed over, so this also
    // serves after a tutorial that has placed some of them.
    for (BlockObj* piece : s->getObjs()) {
        if (!piece->isPuzzle())
            continue;
        const std::optional<Vec2> grab = pointOn(s, piece, true);
        if (!grab)
            return false;
        engine::Node* parent = piece->getObj().node->getParent();
        const Vec2 way =
            parent->convertToWorldSpace(piece->getObj().pos) - parent->convertToWorldSpace(piece->getSlotPos());
        drag(*grab, *grab + way, 12);
        // Leaves the snap a moment to happen before the piece is asked whether it is home.
        wait(0.2);
        if (piece->isPuzzle())
            return fault("piece " + piece->getObj().ID + " did not snap home");
    }
    if (!s->isPuzzleComplete())
        return fault("the jigsaw is not complete with every piece home");
    return true;
}

// The win's way out: an ending's end-of-story screen tapped away, then the map again.
bool Playthrough::afterWin(int sid)
{
    // The end-of-story screen is a child of the stage that was won, so the stage is held until
    // that screen has been tapped away. An ordinary win skips this part and only waits for the
    // map.
    Stage1* s = stage();
    if (StageMgr::getInstance()->isStoryEnd(sid)) {
        if (!waitFor([s] { return s->getChildByName("StoryOverUI") != nullptr; }, 5))
            return fault("no end of the story after ending " + std::to_string(sid));
        auto* ending = static_cast<StoryOverUI*>(s->getChildByName("StoryOverUI"));
        // Taps before this moment are not accepted, and a lost tap would leave the screen standing
        // until the wait for the map runs out.
        if (!waitFor([ending] { return ending->isTapAllowed(); }, StoryOverUI::TAP_AFTER + 0.5))
            return fault("the end of the story takes no tap");
        wait(2);
        see(Moment::END_OF_STORY, sid);
        tap(Vec2(320, 150));
    }
    if (!waitFor([] { return map() != nullptr; }, 20))
        return fault("no map after the win of " + stageName(sid));
    return settleMap();
}

bool Playthrough::chooseBranch(int fork, int branch)
{
    // The choice may already be open, since an ending's tutorials lead there. Going through the
    // map again would then look for a button beneath it.
    if (!overMap<ForksChoiceUI>()) {
        if (!settleMap() || !tapOnMap(fork, true))
            return false;
        if (!waitFor([] { return overMap<ForksChoiceUI>() != nullptr; }, SelectLayer::OPEN_SCREEN_DELAY + 0.5))
            return fault("no fork choice at stage " + std::to_string(fork));
    }
    ForksChoiceUI* choice = overMap<ForksChoiceUI>();
    if (choice->getCfg().Sid != fork)
        return fault("the fork choice is not of stage " + std::to_string(fork));
    wait(0.8);
    see(Moment::FORK_CHOICE, fork);
    // Branches count from 1 in the steps and in the button names but from 0 in getNextSid():
    // branch 2 asks for getNextSid(1) and taps ChoiceBT_2.
    const int next = choice->getNextSid(branch - 1);
    // Has to be read before the tap, because choosing a closed branch may open it, and both cases
    // would then look the same.
    const bool open = DynamicData::getInstance()->isStageUnlock(next);
    if (!tapNamed(choice, "ChoiceBT_" + std::to_string(branch)))
        return false;
    if (open) {
        // An open branch leads to its story page; the player goes back to the map.
        if (!waitFor([] { return overMap<StoryUI>() != nullptr; }, 3))
            return fault("an open branch opens no story page");
        wait(0.8);
        back();
    }
    if (!waitFor([] { return overMap<ForksChoiceUI>() == nullptr; }, 3))
        return fault("the fork choice does not close");
    if (!settleMap())
        return false;
    see(Moment::MAP, next);
    return true;
}

bool Playthrough::openBook()
{
    SelectLayer* layer = map();
    if (!layer)
        return fault("no map");
    // When settleMap() has left the book's tutorial standing, its hole is the way in. Otherwise
    // the bar's own button is used once the map is free.
    if (layer->getGuideKind() == 2) {
        tap(holeOf(overMap<GuideUI>(), nullptr));
    } else {
        if (!settleMap() || !tapNamed(layer->m_selectBTsUI, "CollectBT"))
            return false;
    }
    if (!waitFor([] { return childOf<CollectScene>(settledScene()) != nullptr; }, 15))
        return fault("no collection book");
    CollectScene* book = childOf<CollectScene>(settledScene());
    wait(CollectScene::IN_DELAY + 0.8);
    see(Moment::BOOK);
    // The first collected picture of the book's first page.
    engine::Node* card = nullptr;
    // Keeps the first collected row for which the book has a card. Chapter 1 and number 2 give the
    // name Picture_1_2. With nothing collected, card stays null and the tap below fails the step.
    for (const CollectCfg& row : CollectMgr::getInstance()->getRows()) {
        if (!card && DynamicData::getInstance()->isCollectPicture(row.Sid))
            card = UIHelper::getChild(book, "Picture_" + std::to_string(row.Chapt) + "_" + std::to_string(row.Nums));
    }
    if (!tapNode(card, "a collected picture's card"))
        return false;
    if (!waitFor([book] { return childOf<PictureUI>(book) != nullptr; }, CollectScene::FLIP_SECONDS + 1))
        return fault("the card opens no picture");
    PictureUI* picture = childOf<PictureUI>(book);
    // The picture refuses to close for a while after it opens, so this wait comes before both the
    // share and the closing tap.
    if (!waitFor([picture] { return picture->isCanClose(); }, PictureUI::CLOSABLE_AFTER + 0.5))
        return fault("the picture cannot be closed");
    const int before = m_shares;
    if (!tapNamed(picture, "ShareSprite"))
        return false;
    if (!waitFor([this, before] { return m_shares > before; }, PictureUI::SHARE_LOCK_SECONDS + 1))
        return fault("the picture's share button shared nothing");
    // This share is dropped without the Java side's answer. Left in the count, it would be
    // answered by the next shareGift() along with the gift's own.
    m_pendingShares = 0;
    wait(1);
    see(Moment::PICTURE);
    tap(Vec2(320, 1000));
    if (!waitFor([book] { return childOf<PictureUI>(book) == nullptr; }, 1))
        return fault("the picture does not close");
    // The book takes its back button again only some time after the picture has gone.
    wait(CollectScene::TOUCH_BACK_DELAY + 0.5);
    if (!tapNamed(book, "BackBT"))
        return false;
    if (!waitFor([] { return map() != nullptr; }, 15))
        return fault("no map after the book");
    if (!settleMap())
        return false;
    see(Moment::MAP);
    return true;
}

// Taps the switch once and does not look at which way it went. wholePack() does this twice, the
// second time right after a restart.
bool Playthrough::switchMusic()
{
    if (!settleMap())
        return false;
    SelectLayer* layer = map();
    if (!tapNamed(layer->m_selectBTsUI, "SetBT"))
        return false;
    if (!waitFor([layer] { return childOf<SetUI>(layer->m_selectBTsUI) != nullptr; }, 2))
        return fault("no settings");
    SetUI* settings = childOf<SetUI>(layer->m_selectBTsUI);
    wait(SetUI::TOUCH_ON_DELAY + 0.5);
    if (!tapNamed(settings, "MusicBT"))
        return false;
    // The picture is taken only when the switch has finished moving.
    wait(SetUI::SWITCH_SECONDS + 0.2);
    see(Moment::SETTINGS);
    if (!tapNamed(settings, "BackBT"))
        return false;
    if (!waitFor([layer] { return childOf<SetUI>(layer->m_selectBTsUI) == nullptr; }, 2))
        return fault("the settings do not close");
    if (!settleMap())
        return false;
    see(Moment::MAP);
    return true;
}

// The button is tapped like a stage's, but a pop-up answers instead of a story page, so no heart
// is needed and nothing is played. The step closes it and leaves the map as it found it.
bool Playthrough::toBeContinued(int sid)
{
    if (!settleMap() || !tapOnMap(sid, false))
        return false;
    if (!waitFor([] { return overMap<StageContinueUI>() != nullptr; }, SelectLayer::OPEN_SCREEN_DELAY + 0.5))
        return fault("no to-be-continued pop-up at " + stageName(sid));
    wait(1);
    see(Moment::TO_BE_CONTINUED, sid);
    if (!tapNamed(overMap<StageContinueUI>(), "BackBT"))
        return false;
    if (!waitFor([] { return overMap<StageContinueUI>() == nullptr; }, StageContinueUI::CLOSE_SECONDS + 0.5))
        return fault("the to-be-continued pop-up does not close");
    if (!settleMap())
        return false;
    see(Moment::MAP, sid);
    return true;
}

} // namespace play

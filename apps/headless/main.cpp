// Headless runner: starts the game through its launch handler and ticks it at the director's
// frame interval without a window, on a manual clock so that runs repeat exactly. A script
// feeds touches, keys and background/foreground changes; screenshots are PNGs of the frame
// buffer.
#include "apps/common/Launch.h"
#include "apps/common/Startup.h"
#include "apps/headless/Options.h"
#include "apps/headless/ScriptFile.h"
#include "engine/platform/Clock.h"
#include "engine/platform/KeyValueStore.h"
#include "engine/render/Canvas.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Application.h"
#include "engine/scene/Director.h"
#include "engine/scene/InputQueue.h"
#include "engine/texture/TextureCache.h"

#include <cstdio>
#include <filesystem>
#include <optional>
#include <string>

namespace {

// All script touches share one id, so a move or an end belongs to the touch begun before it.
constexpr int TOUCH_ID = 0;

// Touches and keys go into the input queue, while background and foreground changes call the
// application at once.
void deliver(const headless::ScriptEvent& event, engine::Application& app)
{
    using Kind = headless::ScriptEvent::Kind;
    engine::InputQueue& input = engine::InputQueue::getInstance();
    switch (event.kind) {
    case Kind::TOUCH_BEGAN:
        input.touchBegan(TOUCH_ID, event.location);
        break;
    case Kind::TOUCH_MOVED:
        input.touchMoved(TOUCH_ID, event.location);
        break;
    case Kind::TOUCH_ENDED:
        input.touchEnded(TOUCH_ID, event.location);
        break;
    case Kind::BACK_PRESSED:
        input.keyPressed(engine::EventKeyboard::KeyCode::KEY_BACK);
        break;
    case Kind::BACK_RELEASED:
        input.keyReleased(engine::EventKeyboard::KeyCode::KEY_BACK);
        break;
    case Kind::BACKGROUND:
        app.enterBackground();
        break;
    case Kind::FOREGROUND:
        app.enterForeground();
        break;
    }
}

bool saveFrame(const std::string& path)
{
    const std::filesystem::path parent = std::filesystem::path(path).parent_path();
    std::error_code error;
    // A bare file name has no parent folder, and there is nothing to create for it.
    if (!parent.empty()) {
        // The error_code overload keeps a failure from throwing; the result that counts is that of
        // saveToPNG below.
        std::filesystem::create_directories(parent, error);
    }
    // A screenshot is a full redraw, whatever the frames before redrew.
    engine::Renderer& renderer = engine::Renderer::getInstance();
    renderer.drawScene(engine::Director::getInstance().getRunningScene());
    if (!renderer.getFrameBuffer().saveToPNG(path, false)) {
        std::fprintf(stderr, "cannot write screenshot %s\n", path.c_str());
        return false;
    }
    std::printf("screenshot %s\n", path.c_str());
    return true;
}

std::string everyPath(const std::string& dir, uint64_t frame)
{
    // Room for the longest name: 6 characters of "frame-", up to 20 digits, 4 of ".png" and the
    // terminator make 31.
    char name[32];
    // Zero padding keeps names in frame order when sorted as text, up to frame 999999; larger
    // numbers just grow longer.
    std::snprintf(name, sizeof name, "frame-%06llu.png", static_cast<unsigned long long>(frame));
    return (std::filesystem::path(dir) / name).string();
}

} // namespace

int main(int argc, char** argv)
{
    headless::Options options;
    headless::Script script;
    runner::Startup startup("colourblocks_headless", headless::usage());
    const auto parse = [&](std::string& error) { return headless::parseOptions(argc, argv, options, error); };
    // Uses options.scriptPath, so parse must have filled the options before this runs. Without a
    // script it reports no error and leaves the event list empty.
    const auto readScript = [&] {
        if (options.scriptPath.empty()) {
            return std::string();
        }
        script = headless::readScriptFile(options.scriptPath);
        return script.error;
    };
    if (const std::optional<int> exit = startup.prepare(parse, options.common, readScript)) {
        return *exit;
    }

    engine::Clock& clock = engine::Clock::getInstance();
    // Set before the launch, so the game's start-up already runs on the manual clock.
    clock.setManual(clock.nowSeconds()); // frames, not the machine, move time
    if (!runner::launchGame()) {
        return 1;
    }
    engine::Application* app = engine::Application::getInstance();

    engine::Director& director = engine::Director::getInstance();
    // Points at the first event not yet delivered; it only moves forward, which relies on the
    // events being sorted by frame.
    auto next = script.events.begin();
    uint64_t frame = 0;
    bool written = true;
    // Ends at the first failed screenshot, when the game ends itself, or at the frame limit, if
    // there is one.
    while (written && !director.isEnded() && (options.frames == 0 || frame < options.frames)) {
        ++frame;
        // Frames count from 1 and events go in before the tick, so an event of frame 1 is
        // delivered ahead of the first tick. Several events of one frame are delivered in their
        // written order.
        for (; next != script.events.end() && next->frame == frame; ++next) {
            deliver(*next, *app);
        }
        // Frames here run far faster than real time: a picture decoded in the background is
        // waited for, so it arrives on the next frame however busy the machine is.
        engine::TextureCache::getInstance().waitUntilDecoded();
        app->tick(director.getAnimationInterval());
        // The zero test also guards the remainder. With --frames 120 and --screenshot-every 60,
        // pictures are saved after frames 60 and 120.
        if (options.screenshotEvery != 0 && frame % options.screenshotEvery == 0) {
            written = saveFrame(everyPath(options.screenshotDir, frame));
        }
        const auto at = options.screenshotAt.find(frame);
        // Testing written first keeps a failed periodic screenshot from being overwritten by a
        // later success. A frame that matches both switches is saved twice, once to each path.
        if (written && at != options.screenshotAt.end()) {
            written = saveFrame(at->second);
            // Erasing what was handled leaves just the frames that were not reached, which the end
            // of main reports.
            options.screenshotAt.erase(at);
        }
    }
    engine::KeyValueStore::getInstance().flush();
    std::printf("ran %llu frames\n", static_cast<unsigned long long>(frame));

    if (!written) {
        return 1;
    }
    // Undelivered events are only reported; unlike a missed screenshot, they leave the exit status
    // alone.
    if (next != script.events.end()) {
        std::fprintf(stderr, "script events from frame %llu on were not run\n",
                     static_cast<unsigned long long>(next->frame));
    }
    for (const auto& [missed, path] : options.screenshotAt) {
        std::fprintf(stderr, "no screenshot %s: frame %llu was not reached\n", path.c_str(),
                     static_cast<unsigned long long>(missed));
    }
    return options.screenshotAt.empty() ? 0 : 1;
}

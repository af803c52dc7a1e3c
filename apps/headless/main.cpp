// Headless runner: starts the game through its launch handler and ticks it at the director's
// frame interval without a window, on a manual clock so that runs repeat exactly. A script
// feeds touches, keys and background/foreground changes; screenshots are PNGs of the frame
// buffer.
#include "apps/common/PackCheck.h"
#include "apps/headless/Script.h"
#include "engine/platform/Clock.h"
#include "engine/platform/FileSystem.h"
#include "engine/platform/KeyValueStore.h"
#include "engine/render/Canvas.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Application.h"
#include "engine/scene/Director.h"
#include "engine/scene/InputQueue.h"
#include "engine/texture/TextureCache.h"
#include "game/app/AppDelegate.h"

#include <charconv>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>

namespace {

constexpr int TOUCH_ID = 0;

struct Options {
    std::string resourceRoot = "res";
    std::string writablePath = "save";
    uint64_t frames = 600; // 0: until the game ends itself
    std::string scriptPath;
    uint64_t screenshotEvery = 0;
    std::string screenshotDir;
    std::map<uint64_t, std::string> screenshotAt; // by frame
};

constexpr const char* USAGE =
    "usage: colourblocks_headless [--res DIR] [--writable DIR] [--frames N] [--script FILE]\n"
    "                             [--screenshot-every K DIR] [--screenshot-at FRAME FILE]...\n"
    "Plays the game without a window on a manual clock, one frame per 1/60 s of game time.\n"
    "  --res DIR                   the content pack (default res)\n"
    "  --writable DIR              where the saves and settings go (default save)\n"
    "  --frames N                  frames to run (default 600; 0: until the game ends itself)\n"
    "  --script FILE               touches and keys to play (apps/headless/SCRIPT.md)\n"
    "  --screenshot-every K DIR    a PNG after every K-th frame, DIR/frame-000060.png\n"
    "  --screenshot-at FRAME FILE  a PNG after that frame (repeatable)\n"
    "  --help                      this text\n"
    "Exit status: 0 done, 1 the game or a screenshot failed, 2 bad arguments, script or pack.\n";

enum class Parsed { RUN, HELP, BAD };

bool parseCount(const char* text, uint64_t& out)
{
    const std::string token = text;
    const auto result = std::from_chars(token.data(), token.data() + token.size(), out);
    return result.ec == std::errc() && result.ptr == token.data() + token.size();
}

// How many values the switch takes; -1 for a switch there is not.
int valueCount(const std::string& arg)
{
    if (arg == "--res" || arg == "--writable" || arg == "--frames" || arg == "--script") {
        return 1;
    }
    if (arg == "--screenshot-every" || arg == "--screenshot-at") {
        return 2;
    }
    return -1;
}

Parsed parse(int argc, char** argv, Options& options, std::string& error)
{
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--help" || arg == "-h") {
            return Parsed::HELP;
        }
        const int values = valueCount(arg);
        if (values < 0) {
            error = "unknown argument " + arg;
            return Parsed::BAD;
        }
        if (argc - 1 - i < values) {
            error = arg + (values == 1 ? " needs a value" : " needs two values");
            return Parsed::BAD;
        }
        const char* value = argv[++i];
        if (arg == "--res") {
            options.resourceRoot = value;
        } else if (arg == "--writable") {
            options.writablePath = value;
        } else if (arg == "--frames") {
            if (!parseCount(value, options.frames)) {
                error = "--frames needs a whole number, not " + std::string(value);
                return Parsed::BAD;
            }
        } else if (arg == "--script") {
            options.scriptPath = value;
        } else if (arg == "--screenshot-every") {
            if (!parseCount(value, options.screenshotEvery) || options.screenshotEvery == 0) {
                error = "--screenshot-every needs a count of 1 or more, not " + std::string(value);
                return Parsed::BAD;
            }
            options.screenshotDir = argv[++i];
        } else {
            uint64_t frame = 0;
            if (!parseCount(value, frame) || frame == 0) {
                error = "--screenshot-at needs a frame of 1 or more, not " + std::string(value);
                return Parsed::BAD;
            }
            options.screenshotAt[frame] = argv[++i];
        }
    }
    return Parsed::RUN;
}

bool loadScript(const std::string& path, headless::Script& script)
{
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        std::fprintf(stderr, "cannot read script %s\n", path.c_str());
        return false;
    }
    std::ostringstream text;
    text << in.rdbuf();
    script = headless::parseScript(text.str());
    if (!script.error.empty()) {
        std::fprintf(stderr, "%s: %s\n", path.c_str(), script.error.c_str());
        return false;
    }
    return true;
}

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
    if (!parent.empty()) {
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
    char name[32];
    std::snprintf(name, sizeof name, "frame-%06llu.png", static_cast<unsigned long long>(frame));
    return (std::filesystem::path(dir) / name).string();
}

} // namespace

int main(int argc, char** argv)
{
    Options options;
    headless::Script script;
    std::string error;
    switch (parse(argc, argv, options, error)) {
    case Parsed::HELP:
        std::fputs(USAGE, stdout);
        return 0;
    case Parsed::BAD:
        std::fprintf(stderr, "colourblocks_headless: %s\n%s", error.c_str(), USAGE);
        return 2;
    case Parsed::RUN:
        break;
    }
    if (const std::string problem = runner::packProblem(options.resourceRoot); !problem.empty()) {
        std::fprintf(stderr, "colourblocks_headless: %s\n", problem.c_str());
        return 2;
    }
    if (!options.scriptPath.empty() && !loadScript(options.scriptPath, script)) {
        return 2;
    }

    engine::Clock& clock = engine::Clock::getInstance();
    clock.setManual(clock.nowSeconds()); // frames, not the machine, move time
    engine::FileSystem& files = engine::FileSystem::getInstance();
    files.setResourceRoot(options.resourceRoot);
    files.setWritablePath(options.writablePath);

    app_library_init();
    engine::Renderer::getInstance().install();
    engine::Application* app = engine::Application::getInstance();
    if (!app->launch()) {
        std::fprintf(stderr, "the game failed to launch\n");
        return 1;
    }

    engine::Director& director = engine::Director::getInstance();
    auto next = script.events.begin();
    uint64_t frame = 0;
    bool written = true;
    while (written && !director.isEnded() && (options.frames == 0 || frame < options.frames)) {
        ++frame;
        for (; next != script.events.end() && next->frame == frame; ++next) {
            deliver(*next, *app);
        }
        // Frames here run far faster than real time: a picture decoded in the background is
        // waited for, so it arrives on the next frame however busy the machine is.
        engine::TextureCache::getInstance().waitUntilDecoded();
        app->tick(director.getAnimationInterval());
        if (options.screenshotEvery != 0 && frame % options.screenshotEvery == 0) {
            written = saveFrame(everyPath(options.screenshotDir, frame));
        }
        const auto at = options.screenshotAt.find(frame);
        if (written && at != options.screenshotAt.end()) {
            written = saveFrame(at->second);
            options.screenshotAt.erase(at);
        }
    }
    engine::KeyValueStore::getInstance().flush();
    std::printf("ran %llu frames\n", static_cast<unsigned long long>(frame));

    if (!written) {
        return 1;
    }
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

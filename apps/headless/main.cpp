// Headless runner: starts the game through its launch handler and ticks it at the director's
// frame interval without a window, on a manual clock so that runs repeat exactly. A script
// feeds touches, keys and background/foreground changes; screenshots are PNGs of the frame
// buffer.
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

void usage()
{
    std::fprintf(stderr,
                 "usage: colourblocks_headless [--res DIR] [--writable DIR] [--frames N] [--script FILE]\n"
                 "                             [--screenshot-every K DIR] [--screenshot-at FRAME FILE]...\n");
}

bool parseCount(const char* text, uint64_t& out)
{
    const std::string token = text;
    const auto result = std::from_chars(token.data(), token.data() + token.size(), out);
    return result.ec == std::errc() && result.ptr == token.data() + token.size();
}

bool parse(int argc, char** argv, Options& options)
{
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        const int left = argc - 1 - i;
        if (arg == "--res" && left >= 1) {
            options.resourceRoot = argv[++i];
        } else if (arg == "--writable" && left >= 1) {
            options.writablePath = argv[++i];
        } else if (arg == "--frames" && left >= 1) {
            if (!parseCount(argv[++i], options.frames)) {
                return false;
            }
        } else if (arg == "--script" && left >= 1) {
            options.scriptPath = argv[++i];
        } else if (arg == "--screenshot-every" && left >= 2) {
            if (!parseCount(argv[++i], options.screenshotEvery) || options.screenshotEvery == 0) {
                return false;
            }
            options.screenshotDir = argv[++i];
        } else if (arg == "--screenshot-at" && left >= 2) {
            uint64_t frame = 0;
            if (!parseCount(argv[++i], frame) || frame == 0) {
                return false;
            }
            options.screenshotAt[frame] = argv[++i];
        } else {
            return false;
        }
    }
    return true;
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
    if (!engine::Renderer::getInstance().getFrameBuffer().saveToPNG(path, false)) {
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
    if (!parse(argc, argv, options)) {
        usage();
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

// Headless runner: starts the game through its launch handler and ticks it at the director's
// frame interval, without a window.
#include "engine/platform/Clock.h"
#include "engine/platform/FileSystem.h"
#include "engine/scene/Application.h"
#include "game/app/AppDelegate.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

struct Options {
    std::string resourceRoot = "res";
    std::string writablePath = "save";
    uint64_t frames = 600;
    int64_t backgroundAt = -1;
    int64_t foregroundAt = -1;
};

void usage()
{
    std::fprintf(stderr,
                 "usage: colourblocks_headless [--res DIR] [--writable DIR] [--frames N]\n"
                 "                             [--background-at FRAME] [--foreground-at FRAME]\n");
}

bool parse(int argc, char** argv, Options& options)
{
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        const bool hasValue = i + 1 < argc;
        if (arg == "--res" && hasValue) {
            options.resourceRoot = argv[++i];
        } else if (arg == "--writable" && hasValue) {
            options.writablePath = argv[++i];
        } else if (arg == "--frames" && hasValue) {
            options.frames = std::strtoull(argv[++i], nullptr, 10);
        } else if (arg == "--background-at" && hasValue) {
            options.backgroundAt = std::strtoll(argv[++i], nullptr, 10);
        } else if (arg == "--foreground-at" && hasValue) {
            options.foregroundAt = std::strtoll(argv[++i], nullptr, 10);
        } else {
            return false;
        }
    }
    return true;
}

} // namespace

int main(int argc, char** argv)
{
    Options options;
    if (!parse(argc, argv, options)) {
        usage();
        return 2;
    }

    engine::Clock& clock = engine::Clock::getInstance();
    clock.setManual(clock.nowSeconds()); // frames, not the machine, move time
    engine::FileSystem& files = engine::FileSystem::getInstance();
    files.setResourceRoot(options.resourceRoot);
    files.setWritablePath(options.writablePath);

    app_library_init();
    engine::Application* app = engine::Application::getInstance();
    const int status = engine::runApplication(*app, options.frames, [&](uint64_t frame) {
        if (static_cast<int64_t>(frame) == options.backgroundAt) {
            app->enterBackground();
        }
        if (static_cast<int64_t>(frame) == options.foregroundAt) {
            app->enterForeground();
        }
    });
    std::printf("ran %llu frames\n", static_cast<unsigned long long>(options.frames));
    return status;
}

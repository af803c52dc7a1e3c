#pragma once

#include "engine/scene/Application.h"

// The application object the engine drives: start-up, and the moments the app leaves and
// returns to the foreground.
class AppDelegate : public engine::Application {
public:
    void initGLContextAttrs() override;
    bool applicationDidFinishLaunching() override;
    void applicationDidEnterBackground() override;
    void applicationWillEnterForeground() override;

private:
    void doNotice();
    void doFollowGift();
    void doDownAppGift();
};

// The library's init entry, called once when the app loads the native library: creates the
// application object, which lives until the process ends.
extern "C" void app_library_init();

#pragma once

#include <cstdint>
#include <functional>

namespace engine {

struct GLContextAttrs {
    int redBits = 8;
    int greenBits = 8;
    int blueBits = 8;
    int alphaBits = 8;
    int depthBits = 24;
    int stencilBits = 8;
};

// The game's application object derives from this; exactly one exists at a time.
class Application {
public:
    Application();
    virtual ~Application();
    Application(const Application&) = delete;
    Application& operator=(const Application&) = delete;

    static Application* getInstance();

    // Called first; the override sets the attributes with setGLContextAttrs.
    virtual void initGLContextAttrs() {}
    virtual bool applicationDidFinishLaunching() = 0;
    virtual void applicationDidEnterBackground() {}
    virtual void applicationWillEnterForeground() {}

    static void setGLContextAttrs(const GLContextAttrs& attrs);
    static GLContextAttrs getGLContextAttrs();

    // --- driver (runners and tests) ----------------------------------------------------
    // GL attributes, then the launch handler; only the first call does anything. Returns
    // what the launch handler returned.
    bool launch();
    bool isLaunched() const { return m_launched; }
    // One frame: moves a manual clock by dt, then runs the director's frame.
    void tick(float dt);
    // The background handler, then the key-value store is flushed.
    void enterBackground();
    void enterForeground();

private:
    bool m_launched = false;
    bool m_launchResult = false;
};

// Launches app, then ticks at the director's animation interval until the director ends or
// maxFrames frames have run (0: no limit). beforeFrame, when given, runs before each frame
// with its index (the runner feeds input, scripts and screenshots there). Returns 0, or 1
// when the launch handler fails.
int runApplication(Application& app, uint64_t maxFrames, const std::function<void(uint64_t frame)>& beforeFrame = {});

} // namespace engine

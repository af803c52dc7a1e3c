#pragma once

#include "engine/platform/Language.h"
#include "tests/support/CallRecording.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

namespace engine {
class Scene;
}

namespace test {

// Puts the engine in a test's hands: a manual clock at a fixed epoch, a fresh writable path
// (removed afterwards), a resource root, English and a fixed random seed, a headless view on
// the director, and the sound and Java call logs recording. Time moves only through tick() and advance(). The
// autorelease pool is drained when the harness goes.
class AppHarness {
public:
    static constexpr double EPOCH = 1.7e9;
    static constexpr float TICK = 1.0f / 60;

    // An empty resourceRoot takes the RES_ROOT environment variable.
    explicit AppHarness(const std::string& resourceRoot = "");
    ~AppHarness();
    AppHarness(const AppHarness&) = delete;
    AppHarness& operator=(const AppHarness&) = delete;

    // One frame of TICK seconds: the clock moves by TICK, then the director runs the frame.
    void tick();
    // Whole ticks, rounded to the nearest: advance(1.0) is 60 frames.
    void advance(double seconds);
    // Makes scene the running scene (it enters during the one frame this runs).
    void runScene(engine::Scene* scene);

    void setLanguage(engine::LanguageType language);
    void setRandomSeed(uint64_t seed);

    const std::string& writablePath() const { return m_writable.path(); }
    const std::string& resourceRoot() const { return m_resourceRoot; }

private:
    CallRecording m_recording;
    TempDir m_writable;
    std::string m_resourceRoot;
};

// Fixture form: derive tests from it, or give a resource root through the constructor of a
// derived fixture.
class AppHarnessTest : public ::testing::Test, public AppHarness {
protected:
    explicit AppHarnessTest(const std::string& resourceRoot = "") : AppHarness(resourceRoot) {}
};

} // namespace test

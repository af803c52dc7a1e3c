#pragma once

#include "engine/audio/AudioEngine.h"
#include "engine/platform/Clock.h"
#include "engine/platform/FileSystem.h"
#include "engine/platform/KeyValueStore.h"

#include "tests/support/CallRecording.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

// Sound tables and files in a temporary resource tree, a temporary writable path for the
// switches and a manual clock. Each test runs in its own process, so the managers are built
// from whatever the test writes before their first use.
class SoundFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        engine::FileSystem& files = engine::FileSystem::getInstance();
        files.setResourceRoot(dir.path() + "res");
        files.setSearchPaths({"data", "sound"});
        files.setWritablePath(dir.path() + "writable");
        clock.setManual(1700000000.0);
        for (const char* name : {"click.mp3", "drop.mp3", "bgm_map.mp3", "bgm_game.mp3", "star.mp3"})
            dir.write(std::string("res/sound/") + name, "compressed audio");
    }

    // Rows of cells joined by commas, each record ended by CR LF.
    void writeTable(const std::string& name, const std::vector<std::string>& records)
    {
        std::string text;
        for (const std::string& record : records)
            text += record + "\r\n";
        dir.write("res/data/" + name, text);
    }

    void advanceMs(double ms) { clock.advance(ms / 1000.0); }

    // The paths of the audio engine's calls of one kind, in order.
    std::vector<std::string> paths(const std::string& op) const
    {
        std::vector<std::string> out;
        for (const auto& call : audio.calls()) {
            if (call.op == op)
                out.push_back(call.path);
        }
        return out;
    }

    std::vector<std::string> ops() const
    {
        std::vector<std::string> out;
        for (const auto& call : audio.calls())
            out.push_back(call.op + " " + std::to_string(call.id) +
                          (call.op == "setLoop" ? (call.loop ? " on" : " off") : ""));
        return out;
    }

    test::CallRecording recording;
    test::TempDir dir;
    engine::Clock& clock = engine::Clock::getInstance();
    engine::AudioEngine& audio = engine::AudioEngine::getInstance();
    engine::KeyValueStore& settings = engine::KeyValueStore::getInstance();
};

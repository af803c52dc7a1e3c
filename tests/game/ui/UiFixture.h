#pragma once

#include "engine/audio/AudioEngine.h"
#include "engine/platform/FileSystem.h"
#include "engine/platform/NotificationCenter.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "engine/texture/Image.h"
#include "game/data/EncryptUtil.h"
#include "tests/support/AppHarness.h"
#include "tests/support/TempDir.h"
#include "tests/support/TouchDriver.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace uitest {

// Counts the posts of one notification name and keeps their text objects.
class PostRecorder : public engine::Ref {
public:
    explicit PostRecorder(const std::string& name)
    {
        engine::NotificationCenter::getInstance().addObserver(
            this,
            [this](engine::Ref* object) {
                auto* text = dynamic_cast<engine::StringObject*>(object);
                texts.push_back(text ? text->getString() : "<no text>");
            },
            name);
    }
    ~PostRecorder() override { engine::NotificationCenter::getInstance().removeAllObservers(this); }
    std::vector<std::string> texts;
};

// A small resource root written by the test (stage table, texts, sounds), the app harness over
// it, and a running scene. Each test is its own process, so the managers read what the test
// wrote before their first use.
class UiFixture : public ::testing::Test {
protected:
    static constexpr int STAGES = 25;
    static constexpr double TICK_SECONDS = test::AppHarness::TICK;

    UiFixture() : m_harness(m_resources.path())
    {
        engine::FileSystem::getInstance().setSearchPaths({"csv", "sound", "res", "layout"});
        std::string stages = "Sid,Collection,Chapter,Stage,SpecifiedStep,Parts,HavePuzzle,LastStage,IsForks,"
                             "IsStoryEnd,ResGroup,Next1,Next2\r\n";
        for (int sid = 1; sid <= STAGES; ++sid) {
            const std::string next = sid < STAGES ? std::to_string(sid + 1) : "";
            stages += std::to_string(sid) + ",1,1," + std::to_string(sid) + ",10,1,0," + std::to_string(sid - 1) +
                      ",0,0,," + next + ",\r\n";
        }
        EncryptUtil::writeToFile(engine::Data::fromString(stages), m_resources.file("csv/Stage01.csv"), true);
        m_resources.write("csv/sound.csv", "ID,IsMusic,Interval\r\n");
        std::string sounds = "ID,File,Event\r\nTID_SOUND_CLICK,click.wav,\r\n";
        for (int i = 1; i <= 4; ++i)
            sounds += "TID_SOUND_FLIP" + std::to_string(i) + ",flip" + std::to_string(i) + ".wav,\r\n";
        m_resources.write("csv/GameSound.csv", sounds);
        writeTexts({{"GIFT_TEXT", "Gift x%d"}});
    }

    // Rows of the text table: id and its text in every language column.
    void writeTexts(const std::vector<std::pair<std::string, std::string>>& rows)
    {
        std::string table = "TID,CN,EN,KO,JP\r\n";
        for (const auto& [id, text] : rows)
            table += id + "," + text + "," + text + "," + text + "," + text + "\r\n";
        EncryptUtil::writeToFile(engine::Data::fromString(table), m_resources.file("csv/Texts.csv"), true);
    }

    // A sheet "res/<list>.png" of 4 x 4 frames in a row, and its frame list "res/<list>.plist".
    void writeFrames(const std::string& list, const std::vector<std::string>& frames)
    {
        const int width = 4 * static_cast<int>(frames.size());
        engine::Image* sheet = new engine::Image();
        sheet->initWithPixels(std::vector<uint32_t>(static_cast<std::size_t>(width) * 4, 0xff336699u), width, 4);
        sheet->saveToPNG(m_resources.file("res/" + list + ".png"), true);
        sheet->release();
        std::string json = "{\"texture\": \"" + list + ".png\", \"frames\": {";
        for (std::size_t i = 0; i < frames.size(); ++i)
            json += (i ? ", " : "") + std::string("\"") + frames[i] + "\": {\"x\": " + std::to_string(4 * i) +
                    ", \"y\": 0, \"w\": 4, \"h\": 4}";
        m_resources.write("res/" + list + ".plist", json + "}}");
    }

    engine::Scene* runNewScene()
    {
        engine::Scene* scene = engine::Scene::create();
        m_harness.runScene(scene);
        return scene;
    }

    // Paths the audio engine was asked to play, in order.
    static std::vector<std::string> played()
    {
        std::vector<std::string> out;
        for (const auto& call : engine::AudioEngine::getInstance().calls())
            if (call.op == "play")
                out.push_back(call.path);
        return out;
    }

    test::TempDir m_resources;
    test::AppHarness m_harness;
};

} // namespace uitest

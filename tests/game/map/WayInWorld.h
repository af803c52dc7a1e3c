/*
 * Each test gets a small set of game resources written by code, with its online parameters and
 * Java calls answered by the fixture. The constructor fills the resource root and then hooks the
 * parameter source and the Java bridge to members of the fixture; the destructor unhooks them. A
 * test changes what the scenes will find through writeOpening, officialRecord or m_params, runs a
 * scene, and moves time on with the tick helpers. It then judges the result from the engine's log
 * of audio calls, the URLs collected in m_openedUrls, and the layers found in the running scene.
 */
#pragma once

#include "engine/audio/AudioEngine.h"
#include "engine/java/JavaBridge.h"
#include "engine/layout/LayoutLoader.h"
#include "engine/scene/Director.h"
#include "engine/scene/InputQueue.h"
#include "engine/scene/Scene.h"
#include "engine/scene/TransitionFade.h"
#include "game/services/JavaCall.h"
#include "game/services/Umeng.h"
#include "tests/game/stage/ResFiles.h"
#include "tests/support/AppHarness.h"
#include "tests/support/TouchDriver.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace maptest {

// The launch, notice, opening and official-version scenes over a small resource root of their
// own: their layouts, a sheet, texts, sounds (the opening's music a real 5 s WAV, so it plays
// until stopped) and the channel table, with online parameters and a Java side the test sets.
class WayInWorld : public ::testing::Test {
protected:
    static constexpr float TICK = test::AppHarness::TICK;
    // Joins two pieces of data: the channel row written by the constructor names this key, and
    // officialRecord stores its JSON under the same key in m_params.
    static constexpr const char* RECORD_KEY = "CFG_TEST";
    static constexpr const char* UPDATE_URL = "http://example.org/official";

    WayInWorld() : m_harness(m_res.root())
    {
        stagetest::useRoot(m_res.root());
        std::string sounds = "ID,File,Event\r\n";
        std::string intervals = "ID,IsMusic,Interval\r\n";
        // One pass over soundIds() writes both tables and the WAV files, so an id added there gets
        // its two rows and its sound together. The file name is the id plus ".wav", which plays()
        // relies on when it searches the call log.
        for (const auto& [id, event] : soundIds()) {
            sounds += id + "," + id + ".wav," + event + "\r\n";
            intervals += id + ".wav,0,0\r\n";
            wav(id + ".wav", id == "TID_SOUND_STARTACTION_BGM" ? 5.0 : 0.1);
        }
        m_res.plain("GameSound.csv", sounds);
        m_res.plain("sound.csv", intervals);
        m_res.encrypted("Texts.csv", stagetest::csv({"TID,CN,EN,KO,JP", "EARPHONE_TEXT,,Wear headphones,,",
                                                     "OFFICIAL_BT_ADS,,Download,,", "OFFICIAL_BT_BACK,,Not now,,",
                                                     "OFFICIAL_TEXT_ADS_TITLE,,Official version,,"}));
        m_res.encrypted("channel.csv", stagetest::csv({"ID,Name,AdParameter,UmengConfigKey",
                                                       std::string("15,test,ads_test,") + RECORD_KEY}));

        m_res.png("luanch_icon.png", 100, 50, [](int, int) -> uint8_t { return 255; });
        m_res.png("animation.png", 80, 20, [](int, int) -> uint8_t { return 255; });
        // The single frame covers the whole 80 by 20 picture; its name, bg.png, is what the
        // BgSprite of earphone.csb asks for.
        m_res.plain("animation.plist", R"({"texture": "animation.png", "frames": {
            "bg.png": {"x": 0, "y": 0, "w": 80, "h": 20}}})");
        for (const char* particle : {"over.plist", "vnk_startanimation1.plist", "vnk_startanimation2.plist"})
            m_res.plain(particle, R"({"duration": 0.2, "maxParticles": 5})");
        m_res.plain("earphone.csb", R"({"node": {"children": [
            {"kind": "Sprite", "name": "BgSprite", "picture": "bg.png", "position": [320, 568]},
            {"kind": "Text", "name": "EarphoneText", "text": "", "position": [320, 400]},
            {"kind": "Particle", "name": "OverParticle", "file": "over.plist", "position": [320, 300]}]}})");
        m_res.plain("official_ads.csb", R"({"node": {"children": [
            {"kind": "Button", "name": "OfficialBT", "size": [200, 80], "position": [320, 500], "touchEnabled": true},
            {"kind": "Button", "name": "BackBT", "size": [200, 80], "position": [320, 300], "touchEnabled": true},
            {"kind": "Text", "name": "OfficialTitleText", "text": "", "position": [320, 800]},
            {"kind": "Text", "name": "OfficialText", "text": "unset", "position": [320, 700]}]},
            "timeline": {"duration": 40, "animations": [{"name": "In", "start": 0, "end": 10},
                                                        {"name": "Out", "start": 15, "end": 40}]}})");
        writeOpening(OPENING_END_FRAME);

        // The map is searched at each call, so a parameter set in the middle of a test is seen by
        // the next query. An unknown key gives an empty string.
        __Umeng::setConfigParamSource([this](const std::string& key) {
            const auto it = m_params.find(key);
            return it == m_params.end() ? std::string() : it->second;
        });
        engine::JavaBridge::getInstance().install(JavaClass::COMMON, "openUrl", "(Ljava/lang/String;)V",
                                                  [this](const engine::JavaArgs& args) {
                                                      m_openedUrls.push_back(std::get<std::string>(args.at(0)));
                                                      return engine::JavaValue{};
                                                  });
        // The audio engine is shared by the whole process, so its log is emptied here and plays()
        // starts counting from nothing in each test.
        engine::AudioEngine::getInstance().clearCalls();
    }

    ~WayInWorld() override
    {
        // Both hooks capture this fixture and outlive it unless removed. The destructor's body
        // runs before the members are destroyed, so m_params and m_openedUrls still exist when the
        // hooks go. The versionCode answer from officialRecord is removed here too.
        __Umeng::setConfigParamSource(nullptr);
        engine::JavaBridge::getInstance().uninstallAll();
    }

    // Sound ids and the timeline events bound to them.
    static const std::vector<std::pair<std::string, std::string>>& soundIds()
    {
        // An empty second value leaves the Event column blank. The one bound event has the same
        // name as the event writeOpening puts at frame 10.
        static const std::vector<std::pair<std::string, std::string>> ids = {
            {"TID_SOUND_SCENE_CHANGE", ""},
            {"TID_SOUND_STARTACTION_BGM", ""},
            {"TID_SOUND_CLICK", ""},
            {"TID_SOUND_LOADING", ""},
            {"TID_SOUND_BURST1", "StartAnimationParticle1CallBack"}};
        return ids;
    }

    // The opening's layout: the scaled panel holds both particle nodes; "run" bursts at frames
    // 10 and 20 and ends at endFrame.
    static constexpr int OPENING_END_FRAME = 180;
    void writeOpening(int endFrame)
    {
        // The same number sets the timeline's duration, the end of "run" and the frame of
        // StartActionEndCallBack, so the three stay in step. A value below 20 would leave a burst
        // event beyond the end.
        const std::string end = std::to_string(endFrame);
        m_res.plain("start_animation.csb", R"({"node": {"children": [
            {"kind": "Panel", "name": "SaclePanel", "size": [320, 568], "children": [
                {"name": "ParticleNode1", "position": [100, 100]},
                {"name": "ParticleNode2", "position": [200, 200]}]}]},
            "timeline": {"duration": )" + end + R"(, "animations": [{"name": "run", "start": 0, "end": )" +
                                               end +
                                               R"(}],
                "events": [{"frame": 10, "name": "StartAnimationParticle1CallBack"},
                           {"frame": 20, "name": "StartAnimationParticle2CallBack"},
                           {"frame": )" + end + R"(, "name": "StartActionEndCallBack"}]}})");
        // Layouts are cached once loaded, so without this a test that writes the opening again
        // could still be given the earlier one.
        engine::LayoutLoader::purgeCache();
    }

    // The remote record asking for the official version (installed version 6, remote 7).
    void officialRecord(bool forced, const std::string& text)
    {
        // The text is pasted into the JSON unescaped, so it must already be valid inside a quoted
        // JSON string. All the values are strings, the forced flag included: "1" or "0".
        m_params[RECORD_KEY] = std::string(R"({"version_code": "7", "must_up": ")") + (forced ? "1" : "0") +
                               R"(", "up_url": ")" + UPDATE_URL + R"(", "up_des_en": ")" + text + R"("})";
        engine::JavaBridge::getInstance().install(JavaClass::PACKAGE_UTIL, "versionCode", "()I",
                                                  [](const engine::JavaArgs&) { return 6; });
    }

    // A silent 16-bit mono WAV lasting seconds.
    void wav(const std::string& name, double seconds) const
    {
        const uint32_t rate = 22050;
        // The sample count is cut to a whole number before doubling, so the data never ends in
        // half a sample. Five seconds give 110250 samples, or 220500 bytes.
        const auto dataBytes = static_cast<uint32_t>(seconds * rate) * 2;
        std::string bytes;
        // WAV numbers are little-endian, so the lowest byte goes first: 22050, which is 0x5622, is
        // written as 22 56 00 00.
        auto u32 = [&bytes](uint32_t v) {
            for (int i = 0; i < 4; ++i)
                bytes += char(v >> (8 * i) & 0xff);
        };
        auto u16 = [&bytes](uint16_t v) {
            bytes += char(v & 0xff);
            bytes += char(v >> 8);
        };
        bytes += "RIFF";
        // The RIFF size counts what follows this field: 4 bytes of "WAVE", 24 of the format chunk
        // and 8 of the data chunk's header make 36, plus the samples.
        u32(36 + dataBytes);
        bytes += "WAVEfmt ";
        u32(16);
        // Format 1 is plain PCM, and the next 1 is the channel count. The byte rate and the block
        // size below follow from one channel of two bytes per sample.
        u16(1);
        u16(1);
        u32(rate);
        u32(rate * 2);
        u16(2);
        u16(16);
        bytes += "data";
        u32(dataBytes);
        bytes += std::string(dataBytes, '\0');
        m_res.plain(name, bytes);
    }

    // Audio ids the engine started for a sound id's file.
    static std::vector<int> plays(const std::string& id)
    {
        std::vector<int> ids;
        for (const engine::AudioCall& call : engine::AudioEngine::getInstance().calls()) {
            // The log keeps sounds that have since stopped, so this tells what was started, in
            // order, and not what is still heard. The name may stand anywhere in the path,
            // whatever folder precedes it.
            if (call.op == "play" && call.path.find(id + ".wav") != std::string::npos)
                ids.push_back(call.id);
        }
        return ids;
    }
    static int sceneChanges() { return static_cast<int>(plays("TID_SOUND_SCENE_CHANGE").size()); }

    void tick() { m_harness.tick(); }
    void advance(double seconds) { m_harness.advance(seconds); }
    void ticks(int n)
    {
        for (int i = 0; i < n; ++i)
            tick();
    }
    void runScene(engine::Scene* scene) { m_harness.runScene(scene); }

    // The first layer of type T in the running scene, or in the scene it fades into.
    template <class T>
    static T* layer(bool incoming = false)
    {
        engine::Scene* scene = engine::Director::getInstance().getRunningScene();
        // During a fade the running scene is the transition itself, so the search has to go to one
        // of the two scenes it holds. Without a fade, asking for the incoming scene gives null and
        // not the scene already running.
        if (auto* fade = dynamic_cast<engine::TransitionFade*>(scene))
            scene = incoming ? fade->getInScene() : fade->getOutScene();
        else if (incoming)
            return nullptr;
        // Direct children are searched, not deeper nodes. With no running scene the loop goes over
        // an empty list and the result is null.
        for (engine::Node* child : scene ? scene->getChildren() : std::vector<engine::Node*>()) {
            if (auto* found = dynamic_cast<T*>(child))
                return found;
        }
        return nullptr;
    }
    static bool fading()
    {
        return dynamic_cast<engine::TransitionFade*>(engine::Director::getInstance().getRunningScene());
    }

    // Input delivered by the next frame.
    static void touchDown(const engine::Vec2& at, int id = 0) { engine::InputQueue::getInstance().touchBegan(id, at); }
    static void touchUp(const engine::Vec2& at, int id = 0) { engine::InputQueue::getInstance().touchEnded(id, at); }
    static void backKey()
    {
        // Press and release are queued together, so one call is a whole key stroke.
        engine::InputQueue::getInstance().keyPressed(engine::EventKeyboard::KeyCode::KEY_BACK);
        engine::InputQueue::getInstance().keyReleased(engine::EventKeyboard::KeyCode::KEY_BACK);
    }

    // Must stay declared before m_harness: members are built in this order and the harness takes
    // its root from here. Destruction runs in reverse, so the harness goes first.
    stagetest::ResFiles m_res;
    test::AppHarness m_harness;
    std::map<std::string, std::string> m_params;
    std::vector<std::string> m_openedUrls;
};

} // namespace maptest

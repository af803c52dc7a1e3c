/*
 * Sets up a small game on disk for tests of the colour panel, the pause and the fail screens.
 * SetUp adds tables, layouts and one stage to the base world and makes m_params the source of
 * online parameters, which promote or a test fills. Taps on named nodes and stubbed Java methods
 * drive the screens; label texts, recorded Java calls, a back key count and the scene being faded
 * to show the result. TearDown removes the process-wide hooks again.
 */
#pragma once

#include "engine/java/JavaBridge.h"
#include "engine/platform/FileSystem.h"
#include "engine/platform/NotificationCenter.h"
#include "engine/scene/EventDispatcher.h"
#include "engine/scene/EventListenerKeyboard.h"
#include "engine/scene/TransitionFade.h"
#include "engine/ui/Text.h"
#include "game/data/GameConstants.h"
#include "game/map/LoadingUI.h"
#include "game/services/JavaCall.h"
#include "game/services/Umeng.h"
#include "game/ui/Retained.h"
#include "tests/game/stage/StageWorld.h"

#include <json/json.h>

#include <map>
#include <string>
#include <vector>

namespace stagetest {

// A stage world with small layouts of the colour panel, the pause and the fail screens (their
// named nodes as 40 x 40 squares at known places, "In" 0..20 and "Out" 30..45), the texts
// they show, and online parameters and a Java side the test sets.
class ScreensWorld : public StageWorld {
protected:
    void SetUp() override
    {
        StageWorld::SetUp();
        std::string sounds = "ID,File,Event\r\n";
        for (const std::string& id : soundIds())
            sounds += id + ",sfx/" + id + ".wav,\r\n";
        // The scene change sound gets its row and its file here; the file holds just the four
        // bytes "RIFF" and no audio data.
        sounds += "TID_SOUND_SCENE_CHANGE,sfx/TID_SOUND_SCENE_CHANGE.wav,\r\n";
        plain("sfx/TID_SOUND_SCENE_CHANGE.wav", "RIFF");
        plain("GameSound.csv", sounds);
        std::string texts = "TID,CN,EN,KO,JP\r\n";
        // One text fills all four language columns, so what a test expects does not depend on the
        // language in use: "TID_APP_NAME,App,App,App,App".
        for (const auto& [tid, text] : textRows())
            texts += tid + "," + text + "," + text + "," + text + "," + text + "\r\n";
        encrypted("Texts.csv", texts);
        writeLayouts();
        // The lambda looks the key up on each query, so a parameter set in the middle of a test
        // counts from the next query on; an unknown key reads as an empty string. It captures
        // this, so TearDown has to drop it before the fixture is gone.
        __Umeng::setConfigParamSource([this](const std::string& key) {
            auto it = m_params.find(key);
            return it == m_params.end() ? std::string() : it->second;
        });
        writeStages({StageDef(5, 1, 1,
                              {BlockDef("a", "red", {"b"}, 100, 300), BlockDef("b", "blue", {"a", "c"}, 200, 300),
                               BlockDef("c", "white", {"b"}, 300, 300)})});
    }

    // The parameter source and the Java stubs live outside the fixture and would carry over into
    // the next test if they were not cleared here.
    void TearDown() override
    {
        __Umeng::setConfigParamSource(nullptr);
        engine::JavaBridge::getInstance().uninstallAll();
        StageWorld::TearDown();
    }

    // SetUp writes these values unquoted, so a text with a comma would shift the columns after it.
    static std::vector<std::pair<std::string, std::string>> textRows()
    {
        return {{"TITLE_TEXT_5", "Stage five"},   {"TID_APP_NAME", "App"},
                {"SHARE_OTHER_TEXT1", "share 1"}, {"SHARE_OTHER_TEXT2", "share 2"},
                {"SHARE_OTHER_TEXT3", "share 3"}, {"SHARE_OTHER_TEXT4", "share 4"},
                {"SHARE_OTHER_TEXT5", "share 5"}, {"TID_GAME_FAILED_TITLE", "Failed"},
                {"STORY_HP_TEXT", "%d of %d"},    {"TID_NO_HP_TIPS", "No hearts"}};
    }

    // Returns one JSON object without a trailing comma; callers join several with "," for
    // screen(). The name is pasted in unescaped, so a quote in it would break the JSON.
    static std::string button(const std::string& name, int x, int y)
    {
        return R"({"kind": "Button", "name": ")" + name + R"(", "normal": "sq.png", "size": [40, 40], "position": [)" +
               std::to_string(x) + ", " + std::to_string(y) + "]}";
    }
    static std::string sprite(const std::string& name, int x, int y)
    {
        return R"({"kind": "Sprite", "name": ")" + name + R"(", "picture": "sq.png", "position": [)" +
               std::to_string(x) + ", " + std::to_string(y) + "]}";
    }
    // The label starts empty, so any text a test reads from it was set by the screen. The overload
    // that takes a node does that reading.
    static std::string text(const std::string& name, int x, int y)
    {
        return R"({"kind": "Text", "name": ")" + name + R"(", "text": "", "position": [)" + std::to_string(x) + ", " +
               std::to_string(y) + "]}";
    }
    // The promotion corner: a 200 x 100 panel at (100, 100) holding the frame and the mask.
    static std::string adsPanel()
    {
        return R"({"kind": "Panel", "name": "AdsPanel", "size": [200, 100], "position": [100, 100],
                   "touchEnabled": true, "children": [)" +
               sprite("AdsMaskRound", 50, 50) + "," + sprite("AdsMask", 50, 50) + "]}";
    }
    // A layout with the screens' two animations and an event in "In".
    static std::string screen(const std::string& children, const std::string& event = "")
    {
        // The event brings its own leading comma because it follows the closing bracket of the
        // animations; without a name the key is left out. Frame 10 lies inside "In" (0 to 20), so
        // "Out" (30 to 45) does not pass it.
        std::string events = event.empty() ? "" : R"(, "events": [{"frame": 10, "name": ")" + event + R"("}])";
        return R"({"node": {"children": [)" + children +
               R"(]}, "timeline": {"duration": 45, "animations": [{"name": "In", "start": 0, "end": 20},
                   {"name": "Out", "start": 30, "end": 45}])" +
               events + "}}";
    }

    // Writes plain JSON under the layout names. fail_ui.csb names fail_light.csb and fail_node.csb
    // as nested files, so those names must change together.
    void writeLayouts()
    {
        plain("color_ui.csb", screen(button("BackBT", 320, 200), "ColorInEvent"));
        plain("stop_ui.csb", screen(text("TitleText", 320, 1000) + "," + button("BackBT", 320, 800) + "," +
                                    button("ToSelectBT", 320, 700) + "," + button("ShareBT", 200, 600) + "," +
                                    button("ShopBT", 320, 600) + "," + button("KtBT", 440, 600) + "," +
                                    sprite("KtSprite", 440, 500) + "," + text("AdsText", 320, 300) + "," + adsPanel()));
        plain("fail_ui.csb",
              screen(R"({"kind": "File", "name": "BreathingNode", "file": "fail_light.csb", "position": [320, 900]},)"
                     R"({"kind": "File", "name": "FaileHPNode", "file": "fail_node.csb", "position": [320, 760]},)" +
                     text("TitleText", 320, 1000) + "," + text("HPText", 320, 700) + "," +
                     button("RestartBT", 200, 500) + "," + button("ToSelectBT", 320, 500) + "," +
                     button("ShareBT", 440, 500) + "," + adsPanel()));
        plain("fail_node.csb", R"({"node": {"children": [{"kind": "LoadingBar", "name": "HPBar", "picture": "sq.png"}]},
            "timeline": {"duration": 100, "animations": [{"name": "Run", "start": 0, "end": 60},
                {"name": "HpDown", "start": 70, "end": 100}], "events": [{"frame": 5, "name": "HpRunEvent"}]}})");
        plain("fail_light.csb", R"({"node": {"children": [{"kind": "Sprite", "name": "Glow", "picture": "sq.png"}]},
            "timeline": {"duration": 30, "tracks": [{"node": "Glow", "property": "opacity",
                "keys": [{"frame": 0, "value": 0}, {"frame": 30, "value": 255}]}]}})");
        // A burst that ends by itself: 0.3 s at a rate of 10 makes about 3 particles, below the
        // limit of 4.
        plain("VNK2_hpdown1.plist", R"({"frame": "sq.png", "maxParticles": 4, "duration": 0.3, "emissionRate": 10,
            "life": 0.5})");
        plain("no_gift_ui.csb", R"({"node": {"children": [{"kind": "Text", "name": "GiftText", "text": ""}]}})");
    }

    // --- cross-promotion --------------------------------------------------------------------
    // One promoted app per id, each with its icon on disk as if it had been downloaded.
    void promote(const std::vector<std::string>& ids)
    {
        // Parameter names count from 1 while the index counts from 0: promote({"x", "y"}) fills
        // the keys ending in _1 and _2. A later call with fewer ids leaves the higher numbers in
        // place.
        for (std::size_t i = 0; i < ids.size(); ++i) {
            Json::Value record(Json::objectValue);
            record["app_id"] = ids[i];
            record["app_name"] = "name_" + ids[i];
            record["app_android_url_en"] = "https://play.example/" + ids[i];
            record["app_android_url_cn"] = "https://market.example/" + ids[i];
            record["app_package_name"] = "pkg." + ids[i];
            record["app_res_url_en"] = "http://icons.example/" + ids[i];
            record["app_res_url_cn"] = "http://icons.example/" + ids[i];
            record["app_msg_en"].append("try " + ids[i]);
            record["app_msg_cn"].append("try " + ids[i]);
            m_params["UM_CFG_DOWNLOAD_QUELM_ADS_" + std::to_string(i + 1)] = Json::FastWriter().write(record);
            // The icon is first made as a resource, then its bytes are copied to the writable path
            // under the id plus ".png".
            png("w_icon_" + ids[i], 20, 10, [](int, int) -> uint8_t { return 255; });
            engine::FileSystem& files = engine::FileSystem::getInstance();
            const engine::Data bytes = files.getDataFromFile(path("w_icon_" + ids[i]));
            // A failure here returns from promote alone: the test body runs on, with the ids after
            // this one not set up.
            ASSERT_TRUE(files.writeFileAtomically(files.getWritablePath() + ids[i] + ".png", bytes.getBytes(),
                                                  bytes.getSize()));
        }
    }

    // --- the Java side ----------------------------------------------------------------------
    static void javaVersionCode(int code)
    {
        engine::JavaBridge::getInstance().install(JavaClass::PACKAGE_UTIL, "versionCode", "()I",
                                                  [code](const engine::JavaArgs&) { return code; });
    }
    static void javaApiLevel(int level)
    {
        engine::JavaBridge::getInstance().install(JavaClass::COMMON, "getUserApiLevel", "()I",
                                                  [level](const engine::JavaArgs&) { return level; });
    }
    // The text arguments of every call of method, in order.
    static std::vector<std::vector<std::string>> javaCalls(const std::string& method)
    {
        std::vector<std::vector<std::string>> calls;
        for (const auto& call : engine::JavaBridge::getInstance().calls()) {
            if (call.method != method)
                continue;
            // Arguments that are not strings are skipped, so an index counts texts, not
            // parameters: (7, "a", "b") gives {"a", "b"}. A call without texts still adds an empty
            // entry, which keeps the outer size equal to the number of calls.
            std::vector<std::string> texts;
            for (const engine::JavaValue& arg : call.args) {
                if (const auto* text = std::get_if<std::string>(&arg))
                    texts.push_back(*text);
            }
            calls.push_back(texts);
        }
        return calls;
    }

    // --- input ------------------------------------------------------------------------------
    // Taps the named node under root.
    static void tapNamed(engine::Node* root, const std::string& name)
    {
        engine::Node* node = UIHelper::getChild(root, name);
        // A missing node fails the test by name and nothing is tapped, but the assertion leaves
        // only this helper; the calling test goes on.
        ASSERT_NE(node, nullptr) << name;
        test::TouchDriver::tapNode(node);
    }

    // Counts back keys that reach listeners after the screens' own (none when a screen stops
    // the event).
    int* listenAfterScreens()
    {
        // The pointer aims at the fixture's own counter, so it can be read again after each key.
        // The key code is not looked at: any released key that gets this far counts.
        auto* keys = engine::EventListenerKeyboard::create();
        int* heard = &m_backKeysHeard;
        keys->onKeyReleased = [heard](engine::EventKeyboard::KeyCode, engine::Event*) { ++*heard; };
        engine::EventDispatcher::getInstance().addEventListenerWithFixedPriority(keys, 1);
        return heard;
    }

    static std::string text(engine::Node* root, const std::string& name)
    {
        // The placeholder puts the node's name into the message of a failed comparison. It also
        // comes back when the node exists but is not a Text.
        auto* label = dynamic_cast<engine::Text*>(UIHelper::getChild(root, name));
        return label ? label->getString() : "<no " + name + ">";
    }

    // The loading screen the running scene fades to, with the fade's length; null when the
    // scene is not fading to one.
    static LoadingUI* fadingToLoading(float* seconds = nullptr)
    {
        auto* fade = dynamic_cast<engine::TransitionFade*>(engine::Director::getInstance().getRunningScene());
        if (!fade || !fade->getInScene())
            return nullptr;
        // Filled in as soon as a fade with an incoming scene is found, so it can be set even when
        // the result is null because that scene holds no LoadingUI. Without a fade it stays
        // untouched.
        if (seconds)
            *seconds = fade->getDuration();
        for (engine::Node* child : fade->getInScene()->getChildren()) {
            if (auto* loading = dynamic_cast<LoadingUI*>(child))
                return loading;
        }
        return nullptr;
    }

    // The texts of every share sheet opened: title, message, link, file.
    static std::vector<std::vector<std::string>> shares() { return javaCalls("systemShare"); }

    std::map<std::string, std::string> m_params;
    int m_backKeysHeard = 0;
};

} // namespace stagetest

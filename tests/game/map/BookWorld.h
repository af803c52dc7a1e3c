#pragma once

#include "engine/audio/AudioEngine.h"
#include "engine/java/JavaBridge.h"
#include "engine/platform/FileSystem.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "engine/texture/SpriteFrameCache.h"
#include "engine/texture/TextureCache.h"
#include "engine/ui/PageView.h"
#include "game/app/SearchPaths.h"
#include "game/data/DynamicData.h"
#include "game/data/EncryptUtil.h"
#include "game/map/CollectScene.h"
#include "game/map/LoadingUI.h"
#include "game/map/PictureUI.h"
#include "game/services/JavaCall.h"
#include "game/ui/UIHelper.h"
#include "tests/support/PackTest.h"
#include "tests/support/TempDir.h"
#include "tests/support/TouchDriver.h"

#include <algorithm>
#include <initializer_list>
#include <string>
#include <vector>

namespace maptest {

// The timings these tests check, in seconds, written out: a changed timing in a screen fails here.
constexpr float BOOK_IN_DELAY = 1.5f;

// The collection book and the picture screen on the sample pack. A folder searched before the
// pack can stand in for one of its tables.
class BookWorld : public test::PackTest {
protected:
    void SetUp() override
    {
        PackTest::SetUp();
        if (IsSkipped())
            return;
        std::vector<std::string> paths = resourceSearchPaths();
        paths.insert(paths.begin(), m_tables.path());
        engine::FileSystem::getInstance().setSearchPaths(paths);
        engine::AudioEngine::getInstance().clearCalls();
    }

    // A table of the test's own in place of the pack's, written encrypted as the game reads it.
    void encryptedTable(const std::string& name, std::initializer_list<std::string> lines) const
    {
        std::string text;
        for (const std::string& line : lines)
            text += line + "\r\n";
        EncryptUtil::writeToFile(engine::Data::fromString(text), m_tables.file(name), true);
    }

    static void collect(std::initializer_list<int> sids)
    {
        for (int sid : sids)
            DynamicData::getInstance()->collectPicture(sid);
    }

    // The book built directly (with its sheet, which the loading screen would have brought),
    // entered and ticked once.
    CollectScene* openBook()
    {
        engine::SpriteFrameCache::getInstance().addSpriteFramesWithFile("collection.plist");
        runScene(CollectScene::createScene());
        return sceneChild<CollectScene>();
    }

    // The book open and touchable once its "In" has begun.
    CollectScene* openBookReady()
    {
        CollectScene* book = openBook();
        advance(BOOK_IN_DELAY + 0.7);
        return book;
    }

    static engine::Node* card(CollectScene* book, int chapt, int nums)
    {
        return UIHelper::getChild(book, "Picture_" + std::to_string(chapt) + "_" + std::to_string(nums));
    }

    static engine::Node* child(engine::Node* root, const std::string& name) { return UIHelper::getChild(root, name); }

    static PictureUI* pictureOf(engine::Node* opener)
    {
        for (engine::Node* node : opener->getChildren()) {
            if (auto* picture = dynamic_cast<PictureUI*>(node))
                return picture;
        }
        return nullptr;
    }

    // Frames, each with every requested picture decoded first.
    void decodedTicks(int frames)
    {
        for (int i = 0; i < frames; ++i) {
            engine::TextureCache::getInstance().waitUntilDecoded();
            tick();
        }
    }

    // Audio files played since the last call whose name ends with file.
    static int played(const std::string& file)
    {
        int n = 0;
        for (const engine::AudioCall& call : engine::AudioEngine::getInstance().calls()) {
            if (call.op == "play" && call.path.size() >= file.size() &&
                call.path.compare(call.path.size() - file.size(), file.size(), file) == 0)
                ++n;
        }
        return n;
    }

    // The texts of every share sheet opened: title, message, link, file.
    static std::vector<std::vector<std::string>> shares()
    {
        std::vector<std::vector<std::string>> out;
        for (const auto& call : engine::JavaBridge::getInstance().calls()) {
            if (call.method != "systemShare")
                continue;
            std::vector<std::string> texts;
            for (const engine::JavaValue& value : call.args)
                texts.push_back(std::get<std::string>(value));
            out.push_back(texts);
        }
        return out;
    }

    static void installPackageName(const std::string& name)
    {
        engine::JavaBridge::getInstance().install(JavaClass::PACKAGE_UTIL, "packageName", "()Ljava/lang/String;",
                                                  [name](const engine::JavaArgs&) { return engine::JavaValue(name); });
    }

private:
    test::TempDir m_tables;
};

} // namespace maptest

/*
 * Runs each service test against a temporary directory of its own, with a res/ folder as the
 * resource root and w/ as the writable path. SetUp points the process-wide singletons at it, fixes
 * clock and language, writes the encrypted channel and stage tables and installs the source of
 * online parameters. A test then adds parameters and Java handlers, calls the service and reads
 * the bridge's list of calls or the writable files. TearDown withdraws the parameter source and
 * the handlers, which would otherwise outlive the test.
 */
#pragma once

#include "engine/java/JavaBridge.h"
#include "engine/platform/Clock.h"
#include "engine/platform/FileSystem.h"
#include "engine/platform/Language.h"
#include "game/data/EncryptUtil.h"
#include "game/services/JavaCall.h"
#include "game/services/Umeng.h"
#include "tests/support/CallRecording.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace servicestest {

// A resource root with the channel and stage tables, a writable path, online parameters the
// test sets, and an empty Java side that a test fills with the handlers it needs.
class ServicesTest : public ::testing::Test {
protected:
    // ID 15 appears twice with different names and keys, so a lookup by that ID has two rows to
    // choose between.
    static constexpr const char* CHANNELS = "ID,Name,AdParameter,UmengConfigKey\r\n"
                                            "3,other,ads_other,CFG_OTHER\r\n"
                                            "15,test_channel,ads_test,CFG_TEST\r\n"
                                            "15,second_15,ads_second,CFG_SECOND\r\n";

    void SetUp() override
    {
        engine::FileSystem& files = engine::FileSystem::getInstance();
        std::filesystem::create_directories(m_dir.path() + "res");
        files.setResourceRoot(m_dir.path() + "res/");
        files.setSearchPaths({""});
        files.setWritablePath(m_dir.path() + "w/");
        files.getWritablePath();
        // With a fixed reading, results that depend on the time do not change from run to run.
        engine::Clock::getInstance().setManual(1.7e9);
        engine::Language::getInstance().set(engine::LanguageType::English);
        // writeResource builds its path from m_dir and not from FileSystem, so the res directory
        // has to exist by now.
        writeResource("channel.csv", CHANNELS, true);
        // The three stages form a chain: Next1 leads from 1 to 2 to 3, LastStage leads back, and
        // stage 3 has no successor.
        writeResource("Stage01.csv",
                      "Sid,Collection,Chapter,Stage,SpecifiedStep,Parts,HavePuzzle,LastStage,IsForks,"
                      "IsStoryEnd,ResGroup,Next1,Next2\r\n"
                      "1,1,1,1,10,1,0,0,0,0,,2,\r\n"
                      "2,1,1,2,10,1,0,1,0,0,,3,\r\n"
                      "3,1,1,3,10,1,0,2,0,0,,,\r\n",
                      true);
        // The callback looks into m_params at the moment of the call, so param also works after
        // SetUp. A key that was not set gives an empty string.
        __Umeng::setConfigParamSource([this](const std::string& key) {
            auto it = m_params.find(key);
            return it == m_params.end() ? std::string() : it->second;
        });
    }

    void TearDown() override
    {
        // The callback holds a pointer to this fixture, so it has to go before the fixture is
        // destroyed.
        __Umeng::setConfigParamSource(nullptr);
        engine::JavaBridge::getInstance().uninstallAll();
    }

    void writeResource(const std::string& name, const std::string& text, bool encrypt) const
    {
        EncryptUtil::writeToFile(engine::Data::fromString(text), m_dir.path() + "res/" + name, encrypt);
    }
    std::string writable() const { return engine::FileSystem::getInstance().getWritablePath(); }
    std::vector<std::string> writableFiles() const
    {
        // directory_iterator throws when the directory does not exist, and its order is
        // unspecified, so compare the names without relying on their order.
        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(writable()))
            names.push_back(entry.path().filename().string());
        return names;
    }

    // Online parameters of the analytics service.
    void param(const std::string& key, const std::string& value) { m_params[key] = value; }

    // The Java side's answers.
    static void install(const char* classPath, const char* method, const char* signature, engine::JavaHandler handler)
    {
        engine::JavaBridge::getInstance().install(classPath, method, signature, std::move(handler));
    }
    static void javaVersionCode(int code)
    {
        install(JavaClass::PACKAGE_UTIL, "versionCode", "()I", [code](const engine::JavaArgs&) { return code; });
    }
    static void javaInstalled(std::set<std::string> packages)
    {
        // The handler keeps its own copy of the set; a later change to the caller's set does not
        // reach it.
        install(
            JavaClass::PACKAGE_UTIL, "installed", "(Ljava/lang/String;)Z",
            [packages](const engine::JavaArgs& args) { return packages.count(std::get<std::string>(args.at(0))) > 0; });
    }
    static void javaApiLevel(int level)
    {
        // SocialTest installs this repeatedly within one test and relies on the latest level being
        // the one that answers.
        install(JavaClass::COMMON, "getUserApiLevel", "()I", [level](const engine::JavaArgs&) { return level; });
    }
    static void javaRecordOpenUrl()
    {
        install(JavaClass::COMMON, "openUrl", "(Ljava/lang/String;)V",
                [](const engine::JavaArgs&) { return engine::JavaValue{}; });
    }
    static void javaReadyNetworks(std::set<std::string> ready)
    {
        install(JavaClass::ADS_MGR, "interstitialReady", "(Ljava/lang/String;)Z",
                [ready](const engine::JavaArgs& args) { return ready.count(std::get<std::string>(args.at(0))) > 0; });
    }

    // The text argument at index of every call of method, in order.
    static std::vector<std::string> textArgsOf(const std::string& method, size_t index = 0)
    {
        std::vector<std::string> texts;
        for (const auto& call : engine::JavaBridge::getInstance().calls()) {
            // Only the method name is compared, so calls of the same name on different classes end
            // up in one list. A matching call needs a text at index, or the access throws.
            if (call.method == method)
                texts.push_back(std::get<std::string>(call.args.at(index)));
        }
        return texts;
    }
    static std::vector<std::string> openedUrls() { return textArgsOf("openUrl"); }

    test::CallRecording m_recording;
    test::TempDir m_dir;
    std::map<std::string, std::string> m_params;
};

} // namespace servicestest

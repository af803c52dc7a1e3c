/*
 * Checks how JavaBridge routes a static call to an installed handler and logs it. A call names
 * class, method and signature, and comes back as an optional value that is empty when no handler
 * matches. The bridge is one shared instance, so handlers stay from one step to the next until
 * uninstallAll drops them. Calls enter the log only while recording is on, which a CallRecording
 * object does for its own scope.
 */
#include "engine/java/JavaBridge.h"
#include "tests/support/CallRecording.h"

#include <gtest/gtest.h>

namespace {

using engine::JavaArgs;
using engine::JavaBridge;
using engine::JavaValue;

constexpr const char* kClass = "org/game/lib/Ads";

TEST(JavaBridge, MissingHandlerIsNotFoundAndLeavesNothingPending)
{
    const test::CallRecording recording;
    JavaBridge& bridge = JavaBridge::getInstance();
    EXPECT_FALSE(bridge.has(kClass, "showVideo", "()V"));
    EXPECT_FALSE(bridge.callStatic(kClass, "showVideo", "()V", {}).has_value());

    bridge.install(kClass, "isReady", "(I)Z",
                   [](const JavaArgs& args) { return JavaValue(std::get<int>(args.at(0)) > 1); });
    // A handler matches class, method and signature together.
    EXPECT_FALSE(bridge.callStatic(kClass, "isReady", "(J)Z", {JavaValue(2LL)}).has_value());
    // The handler tests whether its int is above 1, so 2 gives true; the lookup before it failed
    // on the signature alone.
    const auto ready = bridge.callStatic(kClass, "isReady", "(I)Z", {JavaValue(2)});
    ASSERT_TRUE(ready.has_value());
    EXPECT_EQ(std::get<bool>(*ready), true);

    // Three entries for three callStatic calls: asking has() is not logged, while a call that
    // finds no handler is.
    ASSERT_EQ(bridge.calls().size(), 3u);
    EXPECT_FALSE(bridge.calls()[0].found);
    EXPECT_EQ(bridge.calls()[0].method, "showVideo");
    EXPECT_FALSE(bridge.calls()[1].found);
    EXPECT_EQ(bridge.calls()[1].signature, "(J)Z");
    EXPECT_TRUE(bridge.calls()[2].found);
    EXPECT_EQ(std::get<int>(bridge.calls()[2].args.at(0)), 2);

    // The log is emptied first, so the one entry counted below is the call made after the handlers
    // are gone.
    bridge.clearCalls();
    bridge.uninstallAll();
    EXPECT_FALSE(bridge.callStatic(kClass, "isReady", "(I)Z", {JavaValue(2)}).has_value());
    EXPECT_EQ(bridge.calls().size(), 1u);
}

// A runner never switches recording on, so its log stays empty however long it plays.
TEST(JavaBridge, CallsAreKeptOnlyWhileRecordingIsOn)
{
    JavaBridge& bridge = JavaBridge::getInstance();
    EXPECT_FALSE(bridge.isRecording());
    bridge.install(kClass, "isReady", "()Z", [](const JavaArgs&) { return JavaValue(true); });
    EXPECT_TRUE(bridge.callStatic(kClass, "isReady", "()Z", {}).has_value());
    EXPECT_FALSE(bridge.callStatic(kClass, "showVideo", "()V", {}).has_value());
    EXPECT_TRUE(bridge.calls().empty());
    {
        const test::CallRecording recording;
        bridge.callStatic(kClass, "showVideo", "()V", {});
    }
    EXPECT_FALSE(bridge.isRecording());
    bridge.callStatic(kClass, "isReady", "()Z", {});
    // The entry outlives the recording scope, and the isReady call made after that scope adds
    // nothing.
    ASSERT_EQ(bridge.calls().size(), 1u);
    EXPECT_EQ(bridge.calls()[0].method, "showVideo");
    bridge.uninstallAll();
}

TEST(JavaBridge, HandlerMayReplaceItselfWhileRunning)
{
    JavaBridge& bridge = JavaBridge::getInstance();
    // The handler removes its own entry and then still uses its captured bridge, so callStatic
    // must keep the running callable alive until it returns.
    bridge.install(kClass, "name", "()Ljava/lang/String;", [&bridge](const JavaArgs&) {
        bridge.uninstallAll();
        bridge.install(kClass, "name", "()Ljava/lang/String;",
                       [](const JavaArgs&) { return JavaValue(std::string("second")); });
        return JavaValue(std::string("first"));
    });
    // The running handler still delivers its own result; the replacement answers from the next
    // call on.
    EXPECT_EQ(std::get<std::string>(*bridge.callStatic(kClass, "name", "()Ljava/lang/String;", {})), "first");
    EXPECT_EQ(std::get<std::string>(*bridge.callStatic(kClass, "name", "()Ljava/lang/String;", {})), "second");
}

} // namespace

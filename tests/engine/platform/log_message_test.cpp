/*
 * Captures stderr to check the exact log lines, the switch and level that filter them, and the
 * message boxes that are recorded instead of shown; a last test covers when Data is null. The log
 * settings and the list of boxes are global, so each test puts them back before it ends.
 */
#include "engine/platform/Data.h"
#include "engine/platform/Log.h"
#include "engine/platform/MessageBox.h"

#include <gtest/gtest.h>

namespace {

TEST(Log, TaggedPrintfLinesOnStderrUnlessSilenced)
{
    ::testing::internal::CaptureStderr();
    ENGINE_LOG("Tex", "loaded %s in %d ms", "a.png", 12);
    engine::logLine("Net", "done");
    // The switch silences even errors, whatever the level.
    engine::setLogEnabled(false);
    ENGINE_LOG_ERROR("Tex", "hidden %d", 1);
    engine::setLogEnabled(true);
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "[Tex] loaded a.png in 12 ms\n[Net] done\n");
}

TEST(Log, LinesBelowTheChosenLevelAreDropped)
{
    ::testing::internal::CaptureStderr();
    engine::setLogLevel(engine::LogLevel::Warning);
    ENGINE_LOG_DEBUG("a", "debug %d", 1);
    engine::logDebug("a", "debug");
    ENGINE_LOG_INFO("a", "info %d", 2);
    engine::logInfo("a", "info");
    // ENGINE_LOG and logLine carry no level in their names but count as warnings, so they still
    // pass at this setting.
    ENGINE_LOG("a", "warning %d", 3);
    engine::logLine("a", "warning");
    ENGINE_LOG_ERROR("a", "error %d", 4);
    engine::logError("a", "error");
    // Debug lets the lowest level through again, which the next two lines prove and which later
    // tests need.
    engine::setLogLevel(engine::LogLevel::Debug);
    ENGINE_LOG_DEBUG("a", "debug %d", 5);
    engine::logInfo("a", "info");
    EXPECT_EQ(::testing::internal::GetCapturedStderr(),
              "[a] warning 3\n[a] warning\n[a] error 4\n[a] error\n[a] debug 5\n[a] info\n");
}

TEST(MessageBox, RecordedAndLoggedWithoutBlocking)
{
    ::testing::internal::CaptureStderr();
    engine::showMessageBox("loading error", "Error");
    const std::string logged = ::testing::internal::GetCapturedStderr();
    // The list is shared by the process, so exactly one entry also requires that no earlier test
    // left a box behind.
    ASSERT_EQ(engine::shownMessageBoxes().size(), 1u);
    EXPECT_EQ(engine::shownMessageBoxes()[0].message, "loading error");
    EXPECT_EQ(engine::shownMessageBoxes()[0].title, "Error");
    EXPECT_NE(logged.find("loading error"), std::string::npos);
    engine::clearShownMessageBoxes();
    EXPECT_TRUE(engine::shownMessageBoxes().empty());
}

TEST(Data, NullWhenEmpty)
{
    EXPECT_TRUE(engine::Data().isNull());
    // A null pointer makes the data null even though the size given is 4.
    EXPECT_TRUE(engine::Data(nullptr, 4).isNull());
    EXPECT_TRUE(engine::Data::fromString("").isNull());
    const engine::Data data = engine::Data::fromString("ab");
    EXPECT_FALSE(data.isNull());
    EXPECT_EQ(data.getSize(), 2u);
}

} // namespace

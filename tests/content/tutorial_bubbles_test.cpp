#include "engine/render/Canvas.h"
#include "engine/render/Renderer.h"
#include "engine/ui/Text.h"
#include "game/ui/UIHelper.h"
#include "tests/content/Legibility.h"
#include "tests/content/TutorialWorld.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <tuple>

namespace {

using legibility::PixelBox;
using tutorials::Language;
using tutorials::Moment;

// Every tutorial text, at every step it shows in, drawn in its bubble: its glyphs inside the
// bubble and on the screen, none on the guide character. BUBBLE_SHOTS=<folder> keeps a picture
// of each moment.
class BubbleCheck {
public:
    explicit BubbleCheck(std::string name) : m_name(std::move(name)) {}

    void operator()(const Moment& moment)
    {
        ++m_moments;
        engine::Node* bubble = UIHelper::getChild(moment.bubbleGroup, "TextBgImage");
        engine::Node* girl = UIHelper::getChild(moment.bubbleGroup, "GuideGirl");
        ASSERT_NE(bubble, nullptr) << moment.where;
        ASSERT_NE(girl, nullptr) << moment.where;
        EXPECT_EQ(moment.bubbleGroup->getDisplayedOpacity(), 255) << moment.where << ": the bubble is not shown";
        const PixelBox text = legibility::drawnBox(moment.text);
        const PixelBox bubbleBox = legibility::boxOf(bubble);
        const PixelBox girlBox = legibility::drawnBox(girl);
        ASSERT_FALSE(text.empty()) << moment.where << ": the text draws nothing";
        EXPECT_FALSE(legibility::drawnBox(bubble).empty()) << moment.where << ": the bubble draws nothing";
        EXPECT_TRUE(text.inside(bubbleBox)) << moment.where << ": the text " << legibility::describe(text)
                                            << " leaves its bubble " << legibility::describe(bubbleBox);
        EXPECT_FALSE(text.overlaps(girlBox)) << moment.where << ": the text " << legibility::describe(text)
                                             << " lies on the guide character " << legibility::describe(girlBox);
        EXPECT_TRUE(text.inside({0, 0, engine::Canvas::FRAME_WIDTH, engine::Canvas::FRAME_HEIGHT}))
            << moment.where << ": the text " << legibility::describe(text) << " leaves the screen";
        if (const char* folder = std::getenv("BUBBLE_SHOTS"))
            engine::Renderer::getInstance().getFrameBuffer().saveToPNG(
                std::string(folder) + "/" + m_name + "_" + std::to_string(m_moments) + ".png", false);
    }

    int moments() const { return m_moments; }

private:
    std::string m_name;
    int m_moments = 0;
};

std::string columnName(const ::testing::TestParamInfo<Language>& info)
{
    return info.param.column;
}

class StageBubbleTest : public tutorials::TutorialWorld,
                        public ::testing::WithParamInterface<std::tuple<int, Language>> {};

TEST_P(StageBubbleTest, EveryTextSitsInItsBubbleClearOfTheGuide)
{
    const auto& [sid, language] = GetParam();
    useLanguage(language);
    BubbleCheck check("bubble_s" + std::to_string(sid) + "_" + language.column);
    playStageTutorial(sid, std::ref(check));
    EXPECT_GT(check.moments(), 0) << "no text shown";
}

INSTANTIATE_TEST_SUITE_P(Pack, StageBubbleTest,
                         ::testing::Combine(::testing::ValuesIn(tutorials::tutorialStages()),
                                            ::testing::ValuesIn(languageColumns())),
                         [](const ::testing::TestParamInfo<std::tuple<int, Language>>& info) {
                             return "Stage" + std::to_string(std::get<0>(info.param)) + "_" +
                                    std::get<1>(info.param).column;
                         });

class MapBubbleTest : public tutorials::TutorialWorld, public ::testing::WithParamInterface<Language> {};

TEST_P(MapBubbleTest, EveryTextSitsInItsBubbleClearOfTheGuide)
{
    useLanguage(GetParam());
    BubbleCheck check(std::string("bubble_map_") + GetParam().column);
    playMapTutorials(std::ref(check));
    EXPECT_EQ(check.moments(), 4);
}

INSTANTIATE_TEST_SUITE_P(Pack, MapBubbleTest, ::testing::ValuesIn(languageColumns()), columnName);

} // namespace

#include "tests/content/Languages.h"
#include "tests/content/PackFixture.h"

#include "engine/layout/LayoutLoader.h"
#include "engine/render/Label.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/ui/UIHelper.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

namespace {

class TextFitTest : public PackTest, public ::testing::WithParamInterface<engine::LanguageType> {
protected:
    void SetUp() override
    {
        setLanguage(GetParam());
        PackTest::SetUp();
    }
};

// The texts the layouts hold, in each language and in its font: a text with a text area wraps
// into no more lines than the area's height holds (beyond it they are cut off), and a
// button's title fits across the button.
TEST_P(TextFitTest, LayoutTextsFitTheirAreasAndButtons)
{
    std::vector<std::string> files;
    for (const auto& entry : std::filesystem::directory_iterator(resourceRoot() + "/layout/ui"))
        files.push_back(entry.path().filename().string());
    ASSERT_FALSE(files.empty());
    int checked = 0;
    for (const std::string& file : files) {
        engine::Node* root = engine::LayoutLoader::createNode(file);
        if (!root)
            continue;
        UIHelper::setChildTextsFont(root);
        std::vector<engine::Node*> nodes;
        UIHelper::getChildren(root, nodes);
        for (engine::Node* node : nodes) {
            if (auto* text = dynamic_cast<engine::Text*>(node)) {
                const engine::Size area = text->getTextAreaSize();
                if (text->getString().empty() || area.height <= 0)
                    continue;
                ++checked;
                // A single line may be taller than a tight area: its glyphs still show whole.
                const int room = std::max(1, static_cast<int>((area.height + 1) / text->getLineHeight()));
                EXPECT_LE(text->getStringNumLines(), room) << file << ": " << node->getName() << " \""
                                                           << text->getString() << "\" in an area of " << area.height;
            } else if (auto* button = dynamic_cast<engine::Button*>(node)) {
                const engine::Label* title = button->getTitleLabel();
                if (!title || button->getTitleText().empty() || button->getContentSize().width <= 0)
                    continue;
                ++checked;
                EXPECT_LE(title->getContentSize().width, button->getContentSize().width)
                    << file << ": " << node->getName() << " \"" << button->getTitleText() << "\"";
            }
        }
    }
    EXPECT_GT(checked, 0);
}

INSTANTIATE_TEST_SUITE_P(Languages, TextFitTest, allLanguages(), languageName);

} // namespace

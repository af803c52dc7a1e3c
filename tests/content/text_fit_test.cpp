#include "tests/content/Languages.h"
#include "tests/content/PackFixture.h"

#include "engine/layout/LayoutLoader.h"
#include "engine/render/Label.h"
#include "engine/texture/SpriteFrame.h"
#include "engine/texture/SpriteFrameCache.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/map/CollectMgr.h"
#include "game/resources/TextMgr.h"
#include "game/ui/UIHelper.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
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

// A picture's lines, at the picture screen's size for the language (32 for Chinese, else 24; a
// line height of 2.5 sizes, kerning 8, lines wrapped at 0.8 of the width, the first line at 0.9
// of the height), end above the picture, which stands in the middle of the screen.
TEST_P(TextFitTest, PictureTextsEndAboveThePicture)
{
    const float size = GetParam() == engine::LanguageType::Chinese ? 32 : 24;
    const float lineHeight = 2.5f * size;
    for (const CollectCfg& row : CollectMgr::getInstance()->getRows()) {
        char list[32];
        std::snprintf(list, sizeof list, "picture_%02d.plist", row.Chapt);
        engine::SpriteFrameCache::getInstance().addSpriteFramesWithFile(list);
        const engine::SpriteFrame* picture =
            engine::SpriteFrameCache::getInstance().getSpriteFrameByName(row.PictureRes);
        ASSERT_NE(picture, nullptr) << row.PictureRes;
        int lines = 0;
        for (int n = 0;; ++n) {
            const std::string text =
                TextMgr::VALUE("PICTURE_TEXT_GAME_" + std::to_string(row.Sid) + "_" + std::to_string(n));
            if (text.empty())
                break;
            engine::Label* label = engine::Label::createWithTTF(text, UIHelper::getTextFont(), size);
            label->setAdditionalKerning(8);
            label->setLineHeight(lineHeight);
            label->setMaxLineWidth(0.8f * 640);
            lines += label->getStringNumLines();
        }
        EXPECT_GE(0.9f * 1136 - lineHeight * static_cast<float>(lines), 568 + picture->getOriginalSize().height / 2)
            << "stage " << row.Sid << "'s " << lines << " lines run into its picture";
    }
}

INSTANTIATE_TEST_SUITE_P(Languages, TextFitTest, allLanguages(), languageName);

} // namespace

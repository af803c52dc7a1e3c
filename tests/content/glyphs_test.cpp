#include "tests/content/Languages.h"
#include "tests/content/PackFixture.h"

#include "engine/platform/FileSystem.h"
#include "engine/render/Font.h"
#include "engine/render/TextLayout.h"
#include "game/data/GameConstants.h"
#include "game/map/StartLayer.h"
#include "game/ui/UIHelper.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

namespace {

// The pack's font of that name at a size the screens use; null (and a failure) where the name
// falls back to the engine's default font.
engine::Font* packFont(const std::string& name)
{
    const std::string path = engine::FileSystem::getInstance().fullPathForFilename(name);
    EXPECT_FALSE(path.empty()) << name << " is not in the pack";
    engine::Font* font = engine::FontCache::getInstance().getFont(name, 24);
    if (!font || font->getPath() != path) {
        ADD_FAILURE() << name << " does not load from the pack";
        return nullptr;
    }
    return font;
}

// The characters of text that font draws as its missing glyph (line breaks aside).
std::string missing(engine::Font& font, const std::string& text)
{
    std::set<char32_t> absent;
    for (char32_t c : engine::decodeUTF8(text))
        if (c != '\n' && !font.hasGlyph(c))
            absent.insert(c);
    std::string out;
    for (char32_t c : absent)
        out += " U+" + [c] {
            char hex[16];
            std::snprintf(hex, sizeof hex, "%04X", static_cast<unsigned>(c));
            return std::string(hex);
        }();
    return out;
}

// The texts of a layout's nodes (a text's, a button's title) as they show in the language of
// that column: a plain string in every one, else the column's text or the English one.
void layoutTexts(const Json::Value& value, const char* column, std::vector<std::string>& out)
{
    if (value.isArray()) {
        for (const Json::Value& member : value)
            layoutTexts(member, column, out);
        return;
    }
    if (!value.isObject())
        return;
    for (const std::string& key : value.getMemberNames()) {
        const Json::Value& member = value[key];
        if ((key == "text" || key == "title") && member.isString())
            out.push_back(member.asString());
        else if ((key == "text" || key == "title") && member.isObject())
            out.push_back(member.isMember(column) ? member[column].asString() : member["EN"].asString());
        else
            layoutTexts(member, column, out);
    }
}

} // namespace

// Every text of every language column, and every text of the layouts in every language, draws
// in the font the game gives that language, with no character drawn as the missing glyph; so do
// the texts the code draws itself.
TEST_F(PackTest, EveryTextDrawsEveryCharacterInItsLanguagesFont)
{
    for (const char* file : {"Texts.csv", "texts.csv"}) {
        const TableReader texts = table(file);
        ASSERT_GT(texts.size(), 1u) << file;
        for (const LanguageColumn& column : languageColumns()) {
            engine::Language::getInstance().set(column.language);
            const std::string fontName = UIHelper::getTextFont();
            engine::Font* font = packFont(fontName);
            ASSERT_NE(font, nullptr) << column.column;
            for (unsigned r = 1; r < texts.size(); ++r) {
                const std::string text = texts.cell(r, column.column);
                const std::string absent = missing(*font, text);
                EXPECT_TRUE(absent.empty()) << file << ": " << texts.cell(r, "TID") << " in " << column.column
                                            << " has characters that " << fontName << " lacks:" << absent;
            }
        }
    }
    std::vector<std::string> layouts;
    for (const auto& entry : std::filesystem::directory_iterator(resourceRoot() + "/layout/ui"))
        layouts.push_back(entry.path().filename().string());
    ASSERT_FALSE(layouts.empty());
    for (const LanguageColumn& column : languageColumns()) {
        engine::Language::getInstance().set(column.language);
        const std::string fontName = UIHelper::getTextFont();
        engine::Font* font = packFont(fontName);
        ASSERT_NE(font, nullptr) << column.column;
        for (const std::string& file : layouts) {
            std::vector<std::string> texts;
            layoutTexts(layoutJson(file), column.column, texts);
            for (const std::string& text : texts) {
                const std::string absent = missing(*font, text);
                EXPECT_TRUE(absent.empty()) << file << ": \"" << text << "\" in " << column.column
                                            << " has characters that " << fontName << " lacks:" << absent;
            }
        }
    }
    engine::Font* title = packFont(FONT_DEFAULT);
    ASSERT_NE(title, nullptr);
    EXPECT_EQ(missing(*title, StartLayer::QUIT_TOAST_TEXT), "") << "the quit toast";
}

// The check itself: a font does lack what no text of its language uses.
TEST_F(PackTest, TheGlyphCheckSeesAMissingCharacter)
{
    engine::Font* korean = packFont("Korean.ttf");
    ASSERT_NE(korean, nullptr);
    EXPECT_EQ(missing(*korean, "\xe2\x98\x83"), " U+2603"); // a snowman sign
    EXPECT_EQ(missing(*korean, "abc"), "");
}

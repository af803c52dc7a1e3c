/*
 * Checks the text held and shown by EditBox, and the size and wrapping of Text, by calling them
 * directly without adding them to the scene. A Recorder stands in as the edit box's delegate and
 * keeps its calls in order, which tells typed input apart from text set by code.
 */
#include "ui_fixture.h"

#include "engine/render/Label.h"
#include "engine/ui/EditBox.h"
#include "engine/ui/Text.h"

using namespace uitest;

namespace {

class Recorder : public EditBoxDelegate {
public:
    void editBoxTextChanged(EditBox*, const std::string& text) override { calls.push_back("changed " + text); }
    void editBoxReturn(EditBox* box) override { calls.push_back("return " + box->getText()); }
    std::vector<std::string> calls;
};

using TextEditTest = UiTest;

TEST_F(TextEditTest, EditBoxKeepsAtMostMaxLengthCharacters)
{
    EditBox* box = EditBox::create(Size(300, 60), "");
    struct Case {
        int maxLength;
        const char* given;
        const char* kept;
    };
    // A limit of 0 means no limit. The Chinese characters take three bytes each in UTF-8, so a
    // limit of 2 keeps 6 bytes of the fourth case.
    const Case cases[] = {
        {0, "/tmp/some/file.csv", "/tmp/some/file.csv"},
        {4, "abcdef", "abcd"},
        {4, "abc", "abc"},
        {2, "目标路径", "目标"}, // characters, not bytes
        {3, "a目b标", "a目b"},
    };
    for (const Case& c : cases) {
        box->setMaxLength(c.maxLength);
        box->setText(c.given);
        EXPECT_EQ(box->getText(), c.kept) << c.given << " / " << c.maxLength;
    }
    box->setMaxLength(0);
    box->setText("abcdef");
    box->setMaxLength(2); // cuts what is there
    EXPECT_EQ(box->getText(), "ab");
}

TEST_F(TextEditTest, EditBoxShowsThePlaceholderOnlyWhileEmpty)
{
    EditBox* box = EditBox::create(Size(300, 60), "");
    box->setPlaceHolder("目标路径");
    box->setFontColor(Color3B(10, 20, 30));
    box->setPlaceholderFontColor(Color3B(128, 128, 128));
    // One label shows both texts, so its colour has to change along with its string.
    EXPECT_EQ(box->getLabel()->getString(), "目标路径");
    EXPECT_EQ(box->getLabel()->getTextColor(), Color4B(128, 128, 128, 255));
    box->setText("/data/a.csv");
    EXPECT_EQ(box->getLabel()->getString(), "/data/a.csv");
    EXPECT_EQ(box->getLabel()->getTextColor(), Color4B(10, 20, 30, 255));
    box->setText("");
    EXPECT_EQ(box->getLabel()->getString(), "目标路径");
}

TEST_F(TextEditTest, OnlyThePlayersInputReachesTheDelegate)
{
    EditBox* box = EditBox::create(Size(300, 60), "");
    Recorder recorder;
    box->setDelegate(&recorder);
    box->setMaxLength(5);
    box->setText("set by the program");
    // Typing replaces the text set before and is cut to 5 characters before the delegate hears of
    // it; neither setText nor the cut adds a call.
    box->enterText("typed text");
    box->submit();
    EXPECT_EQ(recorder.calls, (std::vector<std::string>{"changed typed", "return typed"}));
    EXPECT_EQ(box->getText(), "typed");
}

TEST_F(TextEditTest, TextTakesItsLabelsSizeOrItsTextArea)
{
    Text* text = Text::create("Hi", "", 30);
    const Size small = text->getContentSize();
    EXPECT_GT(small.width, 0);
    text->setString("Hi there, longer");
    EXPECT_GT(text->getContentSize().width, small.width);
    text->setTextAreaSize(Size(300, 100));
    EXPECT_EQ(text->getContentSize(), Size(300, 100));
    // A zero area gives the size back to the label. With the 300-point area still in force, the
    // width check against 60 could not hold.
    text->setTextAreaSize(Size::ZERO);
    text->setMaxLineWidth(60);
    EXPECT_GT(text->getStringNumLines(), 1);
    EXPECT_LE(text->getContentSize().width, 60);
    // Wrapping affects only the layout: the string comes back without added line breaks.
    EXPECT_EQ(text->getString(), "Hi there, longer");
}

} // namespace

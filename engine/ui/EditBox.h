#pragma once

#include "engine/ui/Widget.h"

#include <string>

namespace engine {

class EditBox;
class Label;
class SpriteFrame;

// Told of what the player does in an edit box. Not retained by the box.
class EditBoxDelegate {
public:
    virtual ~EditBoxDelegate() = default;
    virtual void editBoxTextChanged(EditBox* editBox, const std::string& text) = 0;
    virtual void editBoxReturn(EditBox* editBox) = 0;
};

// A one-line text field over a nine-slice background. It shows its text, or its placeholder
// in the placeholder colour while the text is empty. Text comes from the program (setText)
// or from the player (enterText, submit), and only the player's input reaches the delegate.
class EditBox : public Widget {
public:
    // Points between the left edge and the text.
    static constexpr float PADDING = 4;

    // A missing background picture leaves a box without one (logged).
    static EditBox* create(const Size& size, const std::string& background,
                           TextureResType type = TextureResType::LOCAL);
    ~EditBox() override;

    // Cut to the maximum length.
    void setText(const std::string& text);
    const std::string& getText() const { return m_text; }
    void setPlaceHolder(const std::string& placeholder);
    const std::string& getPlaceHolder() const { return m_placeholder; }
    // Characters (not bytes); 0 or less: no limit. Cuts the current text.
    void setMaxLength(int length);
    int getMaxLength() const { return m_maxLength; }

    void setFont(const std::string& fontName, float fontSize);
    void setFontName(const std::string& fontName);
    const std::string& getFontName() const { return m_fontName; }
    void setFontSize(float fontSize);
    float getFontSize() const { return m_fontSize; }
    void setFontColor(const Color3B& color);
    const Color3B& getFontColor() const { return m_fontColor; }
    void setPlaceholderFontColor(const Color3B& color);
    const Color3B& getPlaceholderFontColor() const { return m_placeholderColor; }

    void setDelegate(EditBoxDelegate* delegate) { m_delegate = delegate; }
    EditBoxDelegate* getDelegate() const { return m_delegate; }

    // The player's input: the text is replaced (cut to the maximum length) and the delegate
    // told; submit is the return key.
    void enterText(const std::string& text);
    void submit();

    // The label that shows the text or the placeholder.
    Label* getLabel() const { return m_label; }

    void setContentSize(const Size& size) override;
    void draw(Renderer& renderer, const AffineTransform& world) override;
    Rect getDrawnBounds(const AffineTransform& world) const override
    {
        return worldBox(world, Rect(Vec2::ZERO, getContentSize()));
    }

protected:
    EditBox() = default;
    bool initWithBackground(const Size& size, const std::string& background, TextureResType type);

private:
    void refreshLabel();

    SpriteFrame* m_background = nullptr;
    Label* m_label = nullptr; // a child
    std::string m_text;
    std::string m_placeholder;
    int m_maxLength = 0;
    std::string m_fontName;
    float m_fontSize = 20;
    Color3B m_fontColor = Color3B::WHITE;
    Color3B m_placeholderColor{127, 127, 127};
    EditBoxDelegate* m_delegate = nullptr;
};

} // namespace engine

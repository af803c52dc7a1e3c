#pragma once

#include "engine/core/Math.h"
#include "game/ui/BaseLayer.h"

#include <string>
#include <vector>

namespace engine {
class Label;
class ScrollView;
} // namespace engine

// Lines of text that rise slowly through a window, fading in towards its middle and out
// towards its edges. The player may drag them; on letting go they rise on from there.
class ScrollText : public BaseLayer {
public:
    static constexpr float SCROLL_SPEED = 50;
    static constexpr float TEXT_KERNING = 7;
    static constexpr int WINDOW_Z = 10000;

    static ScrollText* create();
    ~ScrollText() override;

    bool init() override;

    // One label per text of the ids idPrefix + "_0", "_1", ... up to the first empty text.
    void setTexts(const std::string& idPrefix, int fontSize, float maxLineWidth, float lineFactor);
    // The window centred at position, visibleLines + 2 lines high, its text starting to rise
    // from below its bottom row. Nothing without labels.
    void setScroll(const engine::Vec2& position, int visibleLines);
    void setScrollEvent();
    void addTextsToScroll();
    void refreshTextOpacity();
    void setVisibleLines(int visibleLines);
    void setScrollSize();
    // Rises on to the end from where the text is, at the constant speed.
    void scrollUp();

    engine::ScrollView* getScrollView() const { return m_scrollView; }
    const std::vector<engine::Label*>& getLabels() const { return m_labels; }
    int getLineHeight() const { return m_lineHeight; }
    int getVisibleLines() const { return m_visibleLines; }
    int getLineNums() const { return m_lineNums; }
    float getOpacityStep() const { return m_opacityStep; }
    int getTextWidth() const { return m_textWidth; }

protected:
    ScrollText() = default;

private:
    void releaseLabels();

    engine::ScrollView* m_scrollView = nullptr;
    std::vector<engine::Label*> m_labels;
    int m_lineHeight = 0;
    int m_visibleLines = 0;
    int m_lineNums = 0;
    float m_opacityStep = 0;
    int m_textWidth = 0;
};

/*
 * Loads numbered texts into labels, places them in a scroll view taller than its window and moves
 * that view's container at a steady speed. setTexts has to come before setScroll, because the
 * sizes follow from the line count, line height and text width it measures. Each movement of the
 * container recomputes the labels' opacity from their distance to the window's middle. A finished
 * or cancelled touch starts the rise again from the current position.
 */
#include "game/map/ScrollText.h"

#include "engine/render/Label.h"
#include "engine/ui/Layout.h"
#include "engine/ui/ScrollView.h"
#include "game/data/StringUtil.h"
#include "game/resources/TextMgr.h"
#include "game/ui/Initialised.h"
#include "game/ui/UIHelper.h"

#include <cmath>

namespace {

const engine::Color4B TEXT_COLOUR(229, 229, 190, 255);

} // namespace

ScrollText* ScrollText::create()
{
    return initialised(new ScrollText());
}

ScrollText::~ScrollText()
{
    releaseLabels();
}

bool ScrollText::init()
{
    return engine::Layer::init();
}

// Drops the reference setTexts took for each label; a label that is already in the scroll view is
// still held by its parent.
void ScrollText::releaseLabels()
{
    for (engine::Label* label : m_labels)
        label->release();
    m_labels.clear();
}

// Measures while it loads: m_lineNums counts lines after wrapping, not labels, and m_textWidth
// becomes the widest label, capped at maxLineWidth. The line height is cut to a whole number, so
// size 25 with factor 1.5 gives 37.
void ScrollText::setTexts(const std::string& idPrefix, int fontSize, float maxLineWidth, float lineFactor)
{
    releaseLabels();
    m_lineNums = 0;
    m_textWidth = 0;
    m_lineHeight = static_cast<int>(static_cast<float>(fontSize) * lineFactor);
    for (int n = 0;; ++n) {
        const std::string text = TextMgr::VALUE(idPrefix + formatString("_%d", n));
        if (text.empty())
            break;
        engine::Label* label =
            engine::Label::createWithTTF(text, UIHelper::getTextFont(), static_cast<float>(fontSize));
        label->setAlignment(engine::TextHAlignment::LEFT, engine::TextVAlignment::BOTTOM);
        // Anchored at the bottom left, so a label's y is the bottom of its last line;
        // addTextsToScroll and refreshTextOpacity both count on this.
        label->setAnchorPoint(engine::Vec2(0, 0));
        label->setTextColor(TEXT_COLOUR);
        label->setAdditionalKerning(TEXT_KERNING);
        label->setLineHeight(static_cast<float>(m_lineHeight));
        label->setMaxLineWidth(maxLineWidth);
        label->retain();
        m_labels.push_back(label);
        m_lineNums += label->getStringNumLines();
        const float width = label->getContentSize().width;
        if (width > static_cast<float>(m_textWidth))
            m_textWidth = static_cast<int>(std::min(width, maxLineWidth));
    }
}

void ScrollText::setScroll(const engine::Vec2& position, int visibleLines)
{
    if (m_labels.empty())
        return;
    if (!m_scrollView) {
        m_scrollView = engine::ScrollView::create();
        m_scrollView->setDirection(engine::ScrollView::Direction::VERTICAL);
        m_scrollView->setInertiaScrollEnabled(false);
        m_scrollView->setScrollBarEnabled(false);
        m_scrollView->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
        m_scrollView->setPosition(position);
        addChild(m_scrollView, WINDOW_Z);
        m_scrollView->jumpToTop();
        setScrollEvent();
    }
    setVisibleLines(visibleLines);
    scrollUp();
}

void ScrollText::setVisibleLines(int visibleLines)
{
    m_visibleLines = visibleLines;
    setScrollSize();
}

// Example with line height 40, 5 visible lines and 10 text lines: the window is 7 * 40 = 280 and
// the container 2 * 280 + 8 * 40 = 880. At the top the container stands at y = -600, which puts
// the first line in the window's lowest row; at y = 0 the last line is in the highest row. Both
// rows are 120 from the middle, where the step of 255 / (40 * 3) brings the opacity to 0.
void ScrollText::setScrollSize()
{
    if (!m_scrollView)
        return;
    const float h = static_cast<float>(m_lineHeight);
    const float window = h * static_cast<float>(m_visibleLines + 2);
    // Opacity falls to 0 at half the window's lines (rounded up) from its middle.
    m_opacityStep = 255.0f / (h * static_cast<float>(m_visibleLines % 2 + m_visibleLines / 2));
    const float width = static_cast<float>(m_textWidth);
    m_scrollView->setContentSize(engine::Size(width, window));
    m_scrollView->setInnerContainerSize(engine::Size(width, 2 * window + h * static_cast<float>(m_lineNums - 2)));
    m_scrollView->jumpToTop();
    // The labels are added only while the container is empty, as a second pass would add children
    // that already have a parent.
    if (m_scrollView->getInnerContainer()->getChildren().empty())
        addTextsToScroll();
    refreshTextOpacity();
}

void ScrollText::addTextsToScroll()
{
    const float h = static_cast<float>(m_lineHeight);
    const float inner = m_scrollView->getInnerContainerSize().height;
    // The whole text centred in the container, one line under another.
    const float top = (inner + static_cast<float>(m_lineNums) * h) / 2;
    int lines = 0;
    for (engine::Label* label : m_labels) {
        // Counted before placing, because y is the label's bottom edge. With the sizes above, top
        // is (880 + 400) / 2 = 640, so a first label of one line stands at 600 and one of two
        // lines at 560.
        lines += label->getStringNumLines();
        label->setPosition(engine::Vec2(0, top - h * static_cast<float>(lines)));
        m_scrollView->addChild(label);
    }
}

void ScrollText::setScrollEvent()
{
    m_scrollView->addEventListener([this](engine::Ref*, engine::ScrollView::EventType type) {
        if (type == engine::ScrollView::EventType::CONTAINER_MOVED)
            refreshTextOpacity();
    });
    m_scrollView->addTouchEventListener([this](engine::Ref*, engine::Widget::TouchEventType type) {
        if (type == engine::Widget::TouchEventType::ENDED || type == engine::Widget::TouchEventType::CANCELED)
            scrollUp();
    });
}

// A label gets a single opacity, measured from the middle of its lowest line, so a wrapped text
// fades as a whole.
void ScrollText::refreshTextOpacity()
{
    if (!m_scrollView)
        return;
    const float middle = m_scrollView->getContentSize().height / 2;
    const float innerY = m_scrollView->getInnerContainerPosition().y;
    for (engine::Label* label : m_labels) {
        const float y = label->getPositionY() + innerY;
        const float d = std::fabs(y + static_cast<float>(m_lineHeight) / 2 - middle);
        const float opacity = 255.0f - m_opacityStep * static_cast<float>(static_cast<int>(d));
        // Beyond the fading distance the value is negative and has to be clamped before the cast
        // to an unsigned byte.
        label->setOpacity(opacity < 0 ? 0 : static_cast<uint8_t>(opacity));
    }
}

// The container's y runs from negative up to 0, where the text has reached its end and nothing is
// left to scroll. The duration comes from the remaining distance, which keeps the speed the same
// after a drag: 600 left takes 12 s, 100 left takes 2 s.
void ScrollText::scrollUp()
{
    if (!m_scrollView)
        return;
    const float y = m_scrollView->getInnerContainerPosition().y;
    if (y < 0)
        m_scrollView->scrollToBottom(-y / SCROLL_SPEED, false);
}

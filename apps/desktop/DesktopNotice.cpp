/*
 * Draws a panel with centred text over a copy of the game's frame. show sets the text, fits the
 * panel to it and notes the time; over works out the notice's age for the frame at hand, hides the
 * notice when its time is up and otherwise draws it. There is no timer, so a notice ends only as
 * far as someone asks.
 */
#include "apps/desktop/DesktopNotice.h"

#include "engine/core/Math.h"
#include "engine/platform/Clock.h"
#include "engine/render/Canvas.h"
#include "engine/render/Label.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Director.h"
#include "engine/scene/LayerColor.h"
#include "game/data/GameConstants.h"

#include <algorithm>

namespace desktop {

namespace {

constexpr float FONT_SIZE = 28;
constexpr float PADDING = 18;
constexpr float SIDE_MARGIN = 30;
// Its bottom edge above the screens' bottom bars and buttons.
constexpr float BOTTOM = 150;
constexpr uint8_t PANEL_OPACITY = 250;

} // namespace

DesktopNotice::DesktopNotice()
{
    const float width = engine::Director::DESIGN_WIDTH - 2 * SIDE_MARGIN;
    // Panel and text side by side under a plain root, so neither takes the other's colour.
    m_root = engine::Node::create();
    m_root->retain();
    m_root->setVisible(false);
    m_root->setPosition(SIDE_MARGIN, BOTTOM);
    m_panel = engine::LayerColor::create(engine::Color4B(20, 20, 28, 255), width, 0);
    m_root->addChild(m_panel);
    // The pack's Latin and Chinese font: the notices quote names and paths in any script.
    m_label = engine::Label::createWithTTF("", FONT_DEFAULT, FONT_SIZE);
    m_label->setMaxLineWidth(width - 2 * PADDING);
    m_label->setHorizontalAlignment(engine::TextHAlignment::CENTER);
    m_label->setAnchorPoint({0.5f, 0.5f});
    m_root->addChild(m_label);
}

DesktopNotice::~DesktopNotice()
{
    m_root->release();
}

void DesktopNotice::show(const std::string& text)
{
    // The string goes in first because the panel is sized from the label's height: a text 60 high
    // gives 60 + 2 * 18 = 96.
    m_label->setString(text);
    const engine::Size panel(m_panel->getContentSize().width, m_label->getContentSize().height + 2 * PADDING);
    m_panel->setContentSize(panel);
    m_label->setPosition(panel.width / 2, panel.height / 2);
    m_root->setVisible(true);
    m_shownAt = engine::Clock::getInstance().monotonicSeconds();
}

std::string DesktopNotice::text() const
{
    const double age = engine::Clock::getInstance().monotonicSeconds() - m_shownAt;
    // The age is tested as well, since the root stays visible after its time until over is next
    // called.
    return m_root->isVisible() && age < SHOWN_SECONDS ? m_label->getString() : "";
}

const engine::Canvas& DesktopNotice::over(engine::Renderer& renderer)
{
    const engine::Canvas& frame = renderer.getFrameBuffer();
    const double age = engine::Clock::getInstance().monotonicSeconds() - m_shownAt;
    if (!m_root->isVisible() || age >= SHOWN_SECONDS) {
        m_root->setVisible(false);
        return frame;
    }
    // Made once and reused, so the frame buffer has to keep the size it had at the first notice.
    if (!m_shown)
        m_shown = std::make_unique<engine::Canvas>(frame.getWidth(), frame.getHeight());
    std::copy(frame.getPixels(), frame.getPixels() + frame.getWidth() * frame.getHeight(), m_shown->getPixels());
    // Full until the last half second, then falling: at age 3.75 left is 0.25 / 0.5 = 0.5, giving
    // the panel 125 and the label 127. As it is set on each drawn frame, show needs no reset after
    // a fade.
    const double left = std::min(1.0, (SHOWN_SECONDS - age) / FADE_SECONDS);
    m_panel->setOpacity(static_cast<uint8_t>(PANEL_OPACITY * left));
    m_label->setOpacity(static_cast<uint8_t>(255 * left));
    renderer.pushTarget(*m_shown);
    renderer.visit(m_root, engine::AffineTransform::IDENTITY);
    renderer.popTarget();
    return *m_shown;
}

} // namespace desktop

/*
 * Builds a whole page in code, without a layout file: backdrop, title, then buttons stacked
 * downwards from the middle of the visible area. The backdrop's listener takes touches that the
 * buttons don't, and each button reports its own name through the one shared callback. The
 * finished page is returned without a parent, so the caller adds it to a scene.
 */
#include "game/ui/PlaceholderPage.h"

#include "engine/scene/Director.h"
#include "engine/scene/EventDispatcher.h"
#include "engine/scene/EventListenerTouchOneByOne.h"
#include "engine/scene/LayerColor.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/ui/UIHelper.h"

namespace {

constexpr uint8_t DIM_OPACITY = 170;
constexpr float TITLE_SIZE = 32;
constexpr float BUTTON_TITLE_SIZE = 28;
constexpr float BUTTON_WIDTH = 320;
constexpr float BUTTON_HEIGHT = 86;
constexpr float BUTTON_GAP = 120;

} // namespace

engine::Node* PlaceholderPage::create(const std::string& title,
                                      const std::vector<std::pair<std::string, std::string>>& buttons,
                                      Release onRelease)
{
    const engine::Size visible = engine::Director::getInstance().getVisibleSize();
    // The dimming is a sibling of the rest: a layer's colour and opacity would tint its children.
    engine::Node* page = engine::Node::create();
    engine::LayerColor* dim = engine::LayerColor::create(engine::Color4B(20, 24, 40, DIM_OPACITY));
    page->addChild(dim);
    auto* swallow = engine::EventListenerTouchOneByOne::create();
    swallow->setSwallowTouches(true);
    swallow->onTouchBegan = [](engine::Touch*, engine::Event*) { return true; };
    // The listener's priority follows the drawing order, so the buttons, added after the backdrop,
    // get their touches before it swallows the rest.
    engine::EventDispatcher::getInstance().addEventListenerWithSceneGraphPriority(swallow, dim);

    engine::Text* text = engine::Text::create(title, UIHelper::getTextFont(), TITLE_SIZE);
    text->setTextColor(engine::Color4B(255, 255, 255, 255));
    text->setName("TitleText");
    // A title wider than 80 percent of the visible width wraps, with its lines centred.
    text->setMaxLineWidth(visible.width * 0.8f);
    text->setTextHorizontalAlignment(engine::TextHAlignment::CENTER);
    text->setPosition(engine::Vec2(visible.width / 2, visible.height * 0.66f));
    page->addChild(text);

    // Each button sits 120 below the last, and at 86 high that leaves 34 between them. With a
    // visible height of 1200, the centres are at 600, 480 and 360. An empty list leaves just the
    // title.
    float y = visible.height * 0.5f;
    for (const auto& [name, label] : buttons) {
        engine::Button* button = engine::Button::create("btn_round.png", "btn_round.png", "", engine::TextureResType::PLIST);
        button->setName(name);
        button->setScale9Enabled(true);
        button->setContentSize(engine::Size(BUTTON_WIDTH, BUTTON_HEIGHT));
        button->setTitleText(label);
        button->setTitleFontName(UIHelper::getTextFont());
        button->setTitleFontSize(BUTTON_TITLE_SIZE);
        button->setTitleColor(engine::Color3B::WHITE);
        button->setPosition(engine::Vec2(visible.width / 2, y));
        // Each button keeps its own copy of onRelease, which may outlive this call. It must not be
        // empty, since calling an empty std::function throws. Only ENDED counts, so a cancelled
        // press does nothing.
        button->addTouchEventListener([onRelease](engine::Ref* sender, engine::Widget::TouchEventType type) {
            if (type == engine::Widget::TouchEventType::ENDED)
                onRelease(static_cast<engine::Node*>(sender)->getName());
        });
        page->addChild(button);
        y -= BUTTON_GAP;
    }
    return page;
}

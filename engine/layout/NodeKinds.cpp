#include "engine/layout/NodeKinds.h"

#include "engine/layout/FieldReader.h"
#include "engine/platform/Log.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Button.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/Layout.h"
#include "engine/ui/ListView.h"
#include "engine/ui/LoadingBar.h"
#include "engine/ui/PageView.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/Text.h"

#include <map>
#include <optional>

namespace engine {
namespace {

template <class Enum, std::size_t N>
std::optional<Enum> readChoice(const FieldReader& json, const char* key,
                               const std::pair<const char*, Enum> (&choices)[N])
{
    std::string text;
    if (!json.string(key, text)) {
        return std::nullopt;
    }
    for (const auto& [name, value] : choices) {
        if (text == name) {
            return value;
        }
    }
    json.complain(key, "one of the names FORMAT.md lists");
    return std::nullopt;
}

TextureResType pictureType(const FieldReader& json)
{
    static const std::pair<const char*, TextureResType> kTypes[] = {{"frame", TextureResType::PLIST},
                                                                    {"file", TextureResType::LOCAL}};
    // Without a valid "pictureType" a picture names a sprite frame, which is why a layout's sheets
    // have to be loaded before its nodes are created.
    return readChoice(json, "pictureType", kTypes).value_or(TextureResType::PLIST);
}

Node* createSprite(const FieldReader& json)
{
    std::string picture;
    Sprite* sprite = nullptr;
    // An empty name counts as no picture and skips the lookup.
    if (json.string("picture", picture) && !picture.empty()) {
        sprite = pictureType(json) == TextureResType::PLIST ? Sprite::createWithSpriteFrameName(picture)
                                                            : Sprite::create(picture);
    }
    // Covers both a missing picture and one that could not be created, so the node keeps its
    // place, settings and children in the tree.
    if (!sprite) {
        sprite = Sprite::create();
    }
    // One variable serves both flips, as each setter runs only when its own read succeeded.
    bool flip = false;
    if (json.boolean("flipX", flip)) {
        sprite->setFlippedX(flip);
    }
    if (json.boolean("flipY", flip)) {
        sprite->setFlippedY(flip);
    }
    return sprite;
}

Node* createParticle(const FieldReader& json)
{
    std::string file;
    ParticleSystem* particles = json.string("file", file) ? ParticleSystem::create(file) : nullptr;
    if (!particles) {
        ENGINE_LOG("layout", "%s: particle \"%s\" not loaded; an empty node stands in", json.file().c_str(),
                   file.c_str());
        return Node::create();
    }
    static const std::pair<const char*, ParticleSystem::PositionType> kTypes[] = {
        {"free", ParticleSystem::PositionType::FREE},
        {"relative", ParticleSystem::PositionType::RELATIVE},
        {"grouped", ParticleSystem::PositionType::GROUPED}};
    if (const auto type = readChoice(json, "positionType", kTypes)) {
        particles->setPositionType(*type);
    }
    return particles;
}

// Both parameters go in and out: a missing member leaves the caller's value, so what the caller
// puts in beforehand is the default.
void applyNineSlice(const FieldReader& json, bool& scale9, Rect& insets)
{
    json.boolean("scale9", scale9);
    json.rect("capInsets", insets);
}

Node* createImageView(const FieldReader& json)
{
    ImageView* image = ImageView::create();
    std::string picture;
    if (json.string("picture", picture)) {
        image->loadTexture(picture, pictureType(json));
    }
    // Starts from the widget's own values, read after the picture is loaded, so a missing member
    // writes back what was already there.
    bool scale9 = image->isScale9Enabled();
    Rect insets = image->getCapInsets();
    applyNineSlice(json, scale9, insets);
    image->setScale9Enabled(scale9);
    image->setCapInsets(insets);
    return image;
}

Node* createText(const FieldReader& json)
{
    std::string text;
    std::string font;
    float fontSize = 20;
    json.text("text", text);
    json.string("font", font);
    json.number("fontSize", fontSize);
    Text* widget = Text::create(text, font, fontSize);
    Color3B color;
    if (json.color("textColor", color)) {
        widget->setTextColor(Color4B(color, 255));
    }
    static const std::pair<const char*, TextHAlignment> kH[] = {
        {"left", TextHAlignment::LEFT}, {"center", TextHAlignment::CENTER}, {"right", TextHAlignment::RIGHT}};
    static const std::pair<const char*, TextVAlignment> kV[] = {
        {"top", TextVAlignment::TOP}, {"center", TextVAlignment::CENTER}, {"bottom", TextVAlignment::BOTTOM}};
    if (const auto h = readChoice(json, "hAlign", kH)) {
        widget->setTextHorizontalAlignment(*h);
    }
    if (const auto v = readChoice(json, "vAlign", kV)) {
        widget->setTextVerticalAlignment(*v);
    }
    return widget;
}

Node* createButton(const FieldReader& json)
{
    Button* button = Button::create();
    bool scale9 = false;
    Rect insets;
    applyNineSlice(json, scale9, insets);
    button->setScale9Enabled(scale9);
    button->setCapInsets(insets);
    std::string normal;
    std::string pressed;
    std::string disabled;
    json.string("normal", normal);
    json.string("pressed", pressed);
    json.string("disabled", disabled);
    button->loadTextures(normal, pressed, disabled, pictureType(json));
    std::string text;
    if (json.string("font", text)) {
        button->setTitleFontName(text);
    }
    float fontSize = 0;
    if (json.number("fontSize", fontSize)) {
        button->setTitleFontSize(fontSize);
    }
    Color3B color;
    if (json.color("titleColor", color)) {
        button->setTitleColor(color);
    }
    if (json.text("title", text)) {
        button->setTitleText(text);
    }
    bool pressedAction = false;
    if (json.boolean("pressedAction", pressedAction)) {
        button->setPressedActionEnabled(pressedAction);
    }
    return button;
}

// Shared by the panel, scroll view, page view and list view, so background and clipping members
// mean the same in each of them.
void applyPanel(const FieldReader& json, Layout* panel)
{
    Color3B color;
    if (json.color("backgroundColor", color)) {
        // Giving a colour is what turns the solid background on. "backgroundOpacity" alone does
        // not change the background type.
        panel->setBackGroundColorType(Layout::BackGroundColorType::SOLID);
        panel->setBackGroundColor(color);
    }
    uint8_t opacity = 255;
    if (json.byte("backgroundOpacity", opacity)) {
        panel->setBackGroundColorOpacity(opacity);
    }
    bool clipping = false;
    if (json.boolean("clipping", clipping)) {
        panel->setClippingEnabled(clipping);
    }
}

Node* createPanel(const FieldReader& json)
{
    Layout* panel = Layout::create();
    applyPanel(json, panel);
    return panel;
}

// Used by scroll views and list views. Each setter runs only for a member that was read, so the
// view's own defaults survive; an unknown "direction" is logged and changes nothing.
void applyScrolling(const FieldReader& json, ScrollView* view)
{
    static const std::pair<const char*, ScrollView::Direction> kDirections[] = {
        {"none", ScrollView::Direction::NONE},
        {"vertical", ScrollView::Direction::VERTICAL},
        {"horizontal", ScrollView::Direction::HORIZONTAL},
        {"both", ScrollView::Direction::BOTH}};
    if (const auto direction = readChoice(json, "direction", kDirections)) {
        view->setDirection(*direction);
    }
    bool flag = false;
    if (json.boolean("bounce", flag)) {
        view->setBounceEnabled(flag);
    }
    if (json.boolean("inertia", flag)) {
        view->setInertiaScrollEnabled(flag);
    }
    if (json.boolean("scrollBar", flag)) {
        view->setScrollBarEnabled(flag);
    }
}

Node* createScrollView(const FieldReader& json)
{
    ScrollView* view = ScrollView::create();
    applyPanel(json, view);
    applyScrolling(json, view);
    return view;
}

// After the view has its size: the inner container is never smaller than the view.
void finishInnerSize(const FieldReader& json, Node* node)
{
    // Read as two plain numbers: percentages are not taken here, nor is one number for both axes.
    Vec2 size;
    if (json.pair("innerSize", size)) {
        // The cast relies on the kind table, where only the "ScrollView" entry, whose create
        // function makes a ScrollView, names this function.
        static_cast<ScrollView*>(node)->setInnerContainerSize(Size(size.x, size.y));
    }
}

Node* createLoadingBar(const FieldReader& json)
{
    LoadingBar* bar = LoadingBar::create();
    std::string picture;
    if (json.string("picture", picture)) {
        bar->loadTexture(picture, pictureType(json));
    }
    static const std::pair<const char*, LoadingBar::Direction> kDirections[] = {
        {"left", LoadingBar::Direction::LEFT}, {"right", LoadingBar::Direction::RIGHT}};
    // These names give the side for the bar, a different set from the scroll directions that share
    // the "direction" key.
    if (const auto direction = readChoice(json, "direction", kDirections)) {
        bar->setDirection(*direction);
    }
    float percent = 0;
    if (json.number("percent", percent)) {
        bar->setPercent(percent);
    }
    return bar;
}

Node* createPageView(const FieldReader& json)
{
    PageView* view = PageView::create();
    // Only the panel members are read: "direction", "bounce" and the other scrolling members have
    // no effect on a page view.
    applyPanel(json, view);
    return view;
}

bool adoptPage(Node* parent, Node* child, int)
{
    // Scroll, page and list views pass as well, being Layouts themselves. A nested layout file
    // does not, because its root is a LayoutRoot, which derives from Node directly.
    auto* page = dynamic_cast<Layout*>(child);
    if (!page) {
        ENGINE_LOG("layout", "a page view holds panels only; \"%s\" left out", child->getName().c_str());
        return false;
    }
    // Pages follow the order of "children" in the file; the z value is not used. The cast holds
    // because the table pairs this function with createPageView alone.
    static_cast<PageView*>(parent)->addPage(page);
    return true;
}

Node* createListView(const FieldReader& json)
{
    ListView* list = ListView::create();
    applyPanel(json, list);
    // Runs before the list's own members below, so "direction" is set before "gravity".
    applyScrolling(json, list);
    float margin = 0;
    // Without "itemsMargin" the list keeps its own margin, not the 0 above.
    if (json.number("itemsMargin", margin)) {
        list->setItemsMargin(margin);
    }
    static const std::pair<const char*, ListView::Gravity> kGravities[] = {
        {"left", ListView::Gravity::LEFT},
        {"right", ListView::Gravity::RIGHT},
        {"centerHorizontal", ListView::Gravity::CENTER_HORIZONTAL},
        {"top", ListView::Gravity::TOP},
        {"bottom", ListView::Gravity::BOTTOM},
        {"centerVertical", ListView::Gravity::CENTER_VERTICAL}};
    if (const auto gravity = readChoice(json, "gravity", kGravities)) {
        list->setGravity(*gravity);
    }
    return list;
}

bool adoptItem(Node* parent, Node* child, int)
{
    // Wider than the page view's test: any Widget will do. A nested layout's root is refused here
    // too.
    auto* item = dynamic_cast<Widget*>(child);
    if (!item) {
        ENGINE_LOG("layout", "a list view holds widgets only; \"%s\" left out", child->getName().c_str());
        return false;
    }
    // Items keep the order of "children" in the file, and z is ignored. As adopting comes before
    // applyCommon, an item is added before its size from the layout is set.
    static_cast<ListView*>(parent)->pushBackCustomItem(item);
    return true;
}

// The items took their sizes after they were lined up.
void completeListView(Node* node)
{
    // buildChild calls this last, once the children have been adopted and given their settings.
    static_cast<ListView*>(node)->doLayout();
}

// Reads nothing, because what a plain node can be given is handled by applyCommon.
Node* createNode(const FieldReader&)
{
    return Node::create();
}

const std::map<std::string, NodeKind>& kinds()
{
    // Each entry is filled by position: create, finish, adopt, complete. Hence the nullptr that
    // skips finish for page and list views; hooks left off the end are null, and NodeBuilder tests
    // for that before calling. "Layout" and "Panel" are two names for one kind. "File" is not
    // listed, since buildChild handles it first.
    static const std::map<std::string, NodeKind> table = {
        {"Node", {createNode}},
        {"Sprite", {createSprite}},
        {"Particle", {createParticle}},
        {"ImageView", {createImageView}},
        {"Text", {createText}},
        {"Button", {createButton}},
        {"Layout", {createPanel}},
        {"Panel", {createPanel}},
        {"ScrollView", {createScrollView, finishInnerSize}},
        {"PageView", {createPageView, nullptr, adoptPage}},
        {"ListView", {createListView, nullptr, adoptItem, completeListView}},
        {"LoadingBar", {createLoadingBar}},
    };
    return table;
}

} // namespace

const NodeKind* findNodeKind(const std::string& kind)
{
    const auto found = kinds().find(kind);
    // The match is exact, including case. The pointer stays valid for the rest of the run, as the
    // table is static and const.
    return found == kinds().end() ? nullptr : &found->second;
}

// Must mirror setLayoutSize: relative layout reads the current size here and writes it back there,
// so an axis in points is kept only if both use the same measure.
Size layoutSize(const Node* node)
{
    if (const auto* text = dynamic_cast<const Text*>(node)) {
        return text->getTextAreaSize();
    }
    return node->getContentSize();
}

void setLayoutSize(Node* node, const Size& size)
{
    if (auto* text = dynamic_cast<Text*>(node)) {
        // A Text is given an area to lay its text out in, where other nodes get a content size.
        text->setTextAreaSize(size);
    } else {
        node->setContentSize(size);
    }
}

void applyWidgetFlags(const FieldReader& json, Node* node)
{
    // Called for each node, so a non-widget is left alone without a log, even if its description
    // has these flags.
    auto* widget = dynamic_cast<Widget*>(node);
    if (!widget) {
        return;
    }
    // Each flag is applied only when present; a missing one leaves the state the create function
    // and finished settings gave the widget.
    bool flag = false;
    if (json.boolean("touchEnabled", flag)) {
        widget->setTouchEnabled(flag);
    }
    if (json.boolean("enabled", flag)) {
        widget->setEnabled(flag);
    }
    if (json.boolean("bright", flag)) {
        widget->setBright(flag);
    }
    if (json.boolean("swallowTouches", flag)) {
        widget->setSwallowTouches(flag);
    }
}

} // namespace engine

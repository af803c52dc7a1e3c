/*
 * Finds nodes by name in a loaded layout and fills them with texts, fonts and touch handlers. The
 * setters share getChild and then check the node's type, so a name that is missing or belongs to
 * another kind of node is skipped silently. Looked-up nodes stay alive until the frame ends, even
 * if taken out of the tree, but must be retained to be kept longer. The counters are static and so
 * shared by every screen.
 */
#include "game/ui/UIHelper.h"

#include "engine/platform/Language.h"
#include "engine/render/Sprite.h"
#include "engine/scene/Node.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/data/GameConstants.h"
#include "game/resources/TextMgr.h"

int UIHelper::m_successNums = 0;
int UIHelper::m_failNums = 0;
int UIHelper::m_inSelectNums = 4;
time_t UIHelper::m_inFollowTime = 0;
bool UIHelper::m_isMustGiftHp = false;

namespace {

constexpr int REORDER_STEP = 10;

// Lists each node before its own descendants, so out is in depth-first pre-order. Existing entries
// of out are kept.
void collect(engine::Node* node, std::vector<engine::Node*>& out)
{
    for (engine::Node* child : node->getChildren()) {
        child->retain();
        child->autorelease();
        out.push_back(child);
        collect(child, out);
    }
}

// Every descendant is kept alive until the frame ends, as getChildren keeps them: callers take
// nodes out of the tree (a text's own label among them) and still use what they looked up.
void findFirst(engine::Node* node, const std::string& name, engine::Node*& found)
{
    for (engine::Node* child : node->getChildren()) {
        child->retain();
        child->autorelease();
        // The first match wins, but the walk goes on after it, because the nodes still to come
        // must be kept alive too. A lookup therefore costs a walk of the whole tree, which adds up
        // when repeated on a large layout.
        if (!found && child->getName() == name)
            found = child;
        findFirst(child, name, found);
    }
}

} // namespace

void UIHelper::getChildren(engine::Node* node, std::vector<engine::Node*>& out)
{
    if (node)
        collect(node, out);
}

engine::Node* UIHelper::getChild(engine::Node* node, const std::string& name)
{
    engine::Node* found = nullptr;
    if (node)
        findFirst(node, name, found);
    return found;
}

void UIHelper::reorder(engine::Node* node)
{
    if (!node)
        return;
    // The loop runs over a copy, so reordering the node's own children can't disturb it.
    const std::vector<engine::Node*> children = node->getChildren();
    int z = 0;
    for (engine::Node* child : children) {
        // Children get 10, 20, 30 and so on in their current order, which leaves nine free values
        // between neighbours for something to be slipped in later.
        z += REORDER_STEP;
        node->reorderChild(child, z);
    }
}

void UIHelper::setText(engine::Node* root, const std::string& name, const std::string& textId)
{
    if (auto* text = dynamic_cast<engine::Text*>(getChild(root, name)))
        text->setString(TextMgr::VALUE(textId));
}

void UIHelper::setTitle(engine::Node* root, const std::string& name, const std::string& textId)
{
    if (auto* button = dynamic_cast<engine::Button*>(getChild(root, name)))
        button->setTitleText(TextMgr::VALUE(textId));
}

void UIHelper::addTouchListeners(engine::Node* root, std::span<const char* const> names,
                                 const engine::Widget::TouchCallback& handler)
{
    for (const char* name : names) {
        // Any widget will do here, whereas addTitledButtons needs a Button because it also sets a
        // title.
        if (auto* widget = dynamic_cast<engine::Widget*>(getChild(root, name)))
            widget->addTouchEventListener(handler);
    }
}

void UIHelper::addTitledButtons(engine::Node* root, std::span<const NamedText> buttons,
                                const engine::Widget::TouchCallback& handler)
{
    for (const auto& [name, textId] : buttons) {
        if (auto* button = dynamic_cast<engine::Button*>(getChild(root, name))) {
            button->setTitleText(TextMgr::VALUE(textId));
            button->addTouchEventListener(handler);
        }
    }
}

// The font follows the current language at the time of the call, so texts made earlier keep theirs
// until setChildTextsFont is run over them.
std::string UIHelper::getTextFont()
{
    switch (engine::Language::getInstance().current()) {
    case engine::LanguageType::Korean:
        return FONT_KOREAN;
    case engine::LanguageType::Japanese:
        return FONT_JAPANESE;
    default:
        return FONT_DEFAULT;
    }
}

void UIHelper::setChildTextsFont(engine::Node* node)
{
    const std::string font = getTextFont();
    std::vector<engine::Node*> all;
    // Only descendants are listed, so node itself keeps its font even when it is a text or a
    // button.
    getChildren(node, all);
    for (engine::Node* candidate : all) {
        if (auto* text = dynamic_cast<engine::Text*>(candidate))
            text->setFontName(font);
        else if (auto* button = dynamic_cast<engine::Button*>(candidate))
            button->setTitleFontName(font);
    }
}

engine::Sprite* UIHelper::getQRCodeSprite()
{
    return engine::Sprite::create("QR_code_android.png");
}

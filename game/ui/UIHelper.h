#pragma once

#include "engine/ui/Widget.h"

#include <ctime>
#include <optional>
#include <span>
#include <string>
#include <utility>
#include <vector>

namespace engine {
class ActionTimeline;
class FiniteTimeAction;
class Node;
class Sprite;
} // namespace engine

// Static helpers shared by every screen: layout nodes by name, layouts with their timelines,
// fonts by language, gifts and their pop-ups, the prop unlock rule, and the process-wide
// counters they keep.
class UIHelper {
public:
    // What a gift gave.
    enum GiftCode { GIFT_HEART = 0, GIFT_HINTS = 1, GIFT_DYE = 2, GIFT_FILL_STEP = 3 };

    static constexpr int POPUP_Z = 10000;
    static constexpr float GIFT_UI_SECONDS = 1.75f;

    // Wins and fail screens since the process started.
    static int m_successNums;
    static int m_failNums;
    // Map entries since the process started (starts at 4).
    static int m_inSelectNums;
    // When the player left to follow the maker's account.
    static time_t m_inFollowTime;
    // Guards a heart-gift branch of a few screens; only ever cleared.
    static bool m_isMustGiftHp;

    // --- layout nodes ------------------------------------------------------------------
    // Appends node's descendants in depth-first pre-order (each child, then its subtree, then
    // the next child), retained while out holds them.
    static void getChildren(engine::Node* node, std::vector<engine::Node*>& out);
    // The first descendant of that pre-order named name; null when none is (node itself is
    // not a candidate).
    static engine::Node* getChild(engine::Node* node, const std::string& name);
    // Local z-orders 10, 20, 30, ... for node's children in their current order.
    static void reorder(engine::Node* node);
    // Node name and text id, for the setters below.
    using NamedText = std::pair<const char*, const char*>;
    // The text widget named name under root shows the text id's text; nothing when none is.
    static void setText(engine::Node* root, const std::string& name, const std::string& textId);
    // Likewise for a button's title.
    static void setTitle(engine::Node* root, const std::string& name, const std::string& textId);
    // Every widget of names found under root gets handler; missing ones are skipped.
    static void addTouchListeners(engine::Node* root, std::span<const char* const> names,
                                  const engine::Widget::TouchCallback& handler);
    // Every button found under root gets its title from its text id, then handler.
    static void addTitledButtons(engine::Node* root, std::span<const NamedText> buttons,
                                 const engine::Widget::TouchCallback& handler);

    // --- fonts -------------------------------------------------------------------------
    static std::string getTextFont();
    // Every text widget and button title under node gets getTextFont().
    static void setChildTextsFont(engine::Node* node);

    // --- layouts and timelines ---------------------------------------------------------
    // The layout file's timeline, paused at its start frame, whose event frames post
    // "NOTIFACATION_TIMELINE_ACTION" with the event's name; then playing animationName (or,
    // when empty, from the start frame) with loop. The caller runs it on its node.
    static engine::ActionTimeline* createActionTimeline(const std::string& file, const std::string& animationName,
                                                        bool loop);
    // The layout file as a node of the visible size, laid out, with the language's fonts and
    // its timeline running as createActionTimeline gives it. Null when the file is missing
    // (logged once a file).
    static engine::Node* createCsbNode(const std::string& file, const std::string& animationName, bool loop);
    // The layout file laid out as createCsbNode lays it out, added to parent at z (by default at
    // the node's own z-order), with no timeline. Null when the file is missing.
    static engine::Node* addLayoutNode(engine::Node* parent, const std::string& file,
                                       std::optional<int> z = std::nullopt);
    // createActionTimeline's timeline, then running on node. Null when node or the timeline is.
    static engine::ActionTimeline* runActionTimeline(engine::Node* node, const std::string& file,
                                                     const std::string& animationName, bool loop);
    // The file's bare timeline running on node, then paused at its start frame; its event frames
    // are the caller's. Null when node or the timeline is.
    static engine::ActionTimeline* runPausedTimeline(engine::Node* node, const std::string& file);
    // The timeline's event frames post "NOTIFACATION_TIMELINE_ACTION" with the event's name.
    static void postFrameEvents(engine::ActionTimeline* timeline);
    static engine::Sprite* getQRCodeSprite();
    // Sends away a floating gift pack ("PromotionActionUI") under node that is not already
    // leaving; screens call it as they close over the map or a stage.
    static void doPromotionUIOut(engine::Node* node);

    // --- gifts ---------------------------------------------------------------------------
    // "hints_prop_key" once stage 3 is unlocked, "dye_prop_key" once stage 13 is completed,
    // "fill_step_prop_key" once stage 23 is unlocked; any other key never.
    static bool isPropUnlock(const std::string& propKey);
    // n of one available prop picked at random, or n hearts when none is available.
    static int doPropGift(int n);
    static int doHPGift(int n);
    // One prop (always when hearts are full, else three times in ten) or one heart.
    static int hpAndPropGift();
    // Shows giftCode's icon and "GIFT_TEXT" with count in the gift pop-up, which removes
    // itself 1.75 s later.
    static void setGiftUI(engine::Node* popup, int giftCode, int count);
    // Adds the no-gift toast with text to parent; 1.75 s later runs action on parent, then
    // removes the toast.
    static void addNoGiftUI(engine::Node* parent, const std::string& text, engine::FiniteTimeAction* action);

    // --- the previous game of the series -------------------------------------------------
    static bool isCanDownVornakel1();
    static void gotoVornakel1();
};

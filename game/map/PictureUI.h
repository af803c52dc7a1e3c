#pragma once

#include "game/map/CollectMgr.h"
#include "game/ui/BaseLayer.h"

#include <vector>

namespace engine {
class ActionTimeline;
class Event;
class EventListenerTouchOneByOne;
class Label;
class Touch;
} // namespace engine

// One collection picture full size, with its lines of text fading in one after another and
// out again later. After 2 s a tap off the share button closes it and posts
// "NOTIFACATION_PICTURE_UI_REMOVE"; a tap on the button shares a screenshot of the screen.
// Added over the story page or the book where their flipped card ended.
class PictureUI : public BaseLayer {
public:
    static constexpr float CLOSABLE_AFTER = 2.0f;
    static constexpr float WORD_SOUND_AT = 1.2f;
    static constexpr float SHARE_LOCK_SECONDS = 1.0f;
    static constexpr float TEXT_STAYS = 5.0f;
    static constexpr int TEXT_Z = 10000;
    static constexpr int SHARE_TEXTS = 5;
    static constexpr const char* SHOT_FILE = "screenshoot_vnk2.png";

    // The screen of the collection picture that stage sid wins; opener is the story page or
    // the book, of which the screen keeps nothing.
    static PictureUI* create(engine::Node* opener, int sid);
    // How far above the middle of the screen a picture of that height stands at zoom (the
    // screen's width over the design width): (height - 32) / 2 per unit of zoom above 1. The
    // flipped cards end there, under this screen's picture.
    static float pictureRise(float zoom, float height);
    ~PictureUI() override;

    bool init(engine::Node* opener, int sid);
    void onExit() override;

    void addCsbNode(CollectCfg& row);
    void addTexts(CollectCfg& row);
    void doTextAction();

    // Always claims the touch.
    bool onTouchBegan(engine::Touch* touch, engine::Event* event);
    void onTouchEnded(engine::Touch* touch, engine::Event* event);
    void onTouchCancelled(engine::Touch* touch, engine::Event* event);
    bool isTouchPicture(engine::Touch* touch);
    void doShare();

    // When the k-th text line (from 0) starts to fade in, and how long it takes.
    static float textFadeDelay(int k);
    static float textFadeSeconds(int k);

    bool isCanClose() const { return m_isCanClose; }
    const std::vector<engine::Label*>& getLabels() const { return m_labels; }
    int getLineNums() const { return m_lineNums; }
    float getTextWidth() const { return m_textWidth; }
    engine::ActionTimeline* getTimeline() const { return m_timeline; }

protected:
    PictureUI() = default;

private:
    void releaseLabels();
    void close();

    engine::ActionTimeline* m_timeline = nullptr;
    engine::EventListenerTouchOneByOne* m_touchListener = nullptr;
    bool m_isCanClose = false;
    std::vector<engine::Label*> m_labels;
    int m_lineNums = 0;
    float m_textWidth = 0;
};

#pragma once

#include "engine/core/Math.h"
#include "game/ui/BaseLayer.h"

#include <functional>
#include <string>

namespace engine {
class Event;
class EventListenerTouchOneByOne;
class Node;
class Ref;
class Text;
class Touch;
} // namespace engine
class BlockObj;
class Stage1;

// The base of the in-stage tutorials: a full-screen layer over the stage that takes every touch
// while it runs, shows its texts in text nodes of the stage layout beside the guide character,
// dims the stage with the layout's "GuidePanel", makes the region to tap bob, and hands a tap on
// it to the stage as the player's. The script of each stage lies in its derived class.
class StageGuide : public BaseLayer {
public:
    static constexpr uint8_t DIM_OPACITY = 180;
    static constexpr int PANEL_Z = 5;
    static constexpr int TEXT_Z = 6;
    static constexpr int TIPS_TEXT_Z = 10;
    static constexpr int STAGE_CSB_Z = 10000;
    static constexpr int OVERLAY_Z = 10000;
    static constexpr float TEXT_FADE_SECONDS = 0.3f;
    static constexpr float NEXT_TEXT_DELAY = 0.4f;
    static constexpr float TOUCH_ON_DELAY = 0.3f;
    static constexpr float TEXT_WIDTH_SHARE = 0.85f;

    // Gates the tutorials of stages 1 and 2; true when the process starts.
    static bool m_isCanshowGuide;
    static void setIsCanShowGuide(bool canShow) { m_isCanshowGuide = canShow; }
    static bool isCanShowGuide() { return m_isCanshowGuide; }

    ~StageGuide() override;
    void onExit() override;

    // Takes the stage's touches, records the tutorial as shown, starts the guide character and
    // shows the first text (doStratGuide).
    bool init(Stage1* stage);

    // The base dims the stage; every tutorial calls it first.
    virtual void doStratGuide();
    virtual void touchBegan(engine::Touch* touch) = 0;
    virtual void touchMove(engine::Touch* touch);
    virtual void touchEnd(engine::Touch* touch);
    // After delay seconds, the entry action of the step the tutorial is in by then.
    virtual void doNextGuide(float delay) = 0;
    // The tutorial overlay counted a touch.
    virtual void noticeGuide(engine::Ref* object) = 0;

    void setText(const std::string& text);
    // Fades the current text away and shows text in the stage-layout node nodeName, at once or
    // 0.4 s later.
    void doNextText(const std::string& text, const std::string& nodeName, bool immediate);
    // The text of format with the text number in it; empty ends a series.
    std::string getDiscrebeText(const char* format) const;
    void ObjMove(const std::string& blockId);
    void stopObj(bool flag);
    // Whether touch hit the guided region; a miss dims the stage again and shows the tip.
    bool isTouchGuideObj(engine::Touch* touch);
    void setTouchObjPanel(bool hide);
    // The tip text "tipsText" of the stage's "GuideParent", made when missing; null without a
    // "GuideParent".
    engine::Text* getGuideTipsText();
    void setTextVisible(bool visible);
    void setPanelVisible(bool visible);
    // Local z-order of every block of the stage.
    void setObjsZorder(int z);
    void setTextZorder(int z);
    void setTextPostY(float y);

    int getStep() const { return m_step; }
    bool isTouchEnabled() const { return m_isTouchEnabled; }
    BlockObj* getGuideObj() const { return m_guideObj; }
    engine::Text* getCurText() const { return m_curText; }
    engine::Node* getPanel() const { return m_panel; }
    engine::Node* getTextAnimationNode() const { return m_textAnimationNode; }
    int getTextNum() const { return m_textNum; }

protected:
    explicit StageGuide(const char* className);

    // Runs action after delay seconds on this layer, so it dies with the tutorial.
    void runAfter(float delay, std::function<void()> action);
    // The end of a script.
    void removeGuide();
    // Shared shape of a guided tap: true when the tap hit the region and was handed on.
    bool doGuidedTap(engine::Touch* touch, bool last, float delay);
    // What a guided tap does once the region was hit: the tap goes to the stage as the
    // player's, and the script moves on after delay.
    void handOnGuidedTap(bool last, float delay);
    // Shared shape of a text series: the next text of format, or, at the end of the series,
    // the next step after delay.
    void doTextSeries(const char* format, const std::string& nodeName, float delay);

    engine::EventListenerTouchOneByOne* m_touchListener = nullptr; // retained
    bool m_isTouchEnabled = true;
    Stage1* m_stage = nullptr;
    int m_step = 0;
    BlockObj* m_guideObj = nullptr;
    // Stage-layout nodes, owned by the layout.
    engine::Node* m_panel = nullptr;
    engine::Text* m_curText = nullptr;
    engine::Node* m_textAnimationNode = nullptr;
    engine::Vec2 m_touchPoint;
    int m_textNum = 0;
    float m_textBgBaseHeight = 0;

private:
    bool onTouchBegan(engine::Touch* touch, engine::Event* event);
    void onTouchMoved(engine::Touch* touch, engine::Event* event);
    void onTouchEnded(engine::Touch* touch, engine::Event* event);
    void onTouchCancelled(engine::Touch* touch, engine::Event* event);
    void fadeTextOut(float seconds);

    const char* m_className;
};

#pragma once

#include "engine/core/Math.h"
#include "engine/ui/Widget.h"
#include "game/data/StageCfg.h"
#include "game/ui/BaseLayer.h"

#include <functional>
#include <string>
#include <vector>

namespace engine {
class ActionTimeline;
class Button;
class Event;
class EventListenerTouchAllAtOnce;
class Node;
class Ref;
class ScrollView;
class Sprite;
class Text;
class Touch;
} // namespace engine
class SelectBTsUI;

// The stage-selection map: the story's stages as buttons on a tall, winding picture that
// scrolls and zooms, with their lines, forks and endings, drawn from the progress store each
// time the map scene is built. It reveals what the last win unlocked, opens the screens over
// it (story page, fork choice, to-be-continued), shows the map tutorials, and gives those
// screens the operations that lock it, fade it and give it back.
//
// Build and states: SelectLayer.cpp; scrolling and zoom: SelectLayerScroll.cpp; the reveal:
// SelectLayerReveal.cpp; taps and the overlay contract: SelectLayerTouch.cpp; tutorials:
// SelectLayerGuide.cpp.
class SelectLayer : public BaseLayer {
public:
    static constexpr uint8_t ON_PATH_OPACITY = 255;
    static constexpr uint8_t OFF_PATH_OPACITY = 76;
    // Titles other than the current stage's: dimmed, but not to OFF_PATH_OPACITY, at which no
    // colour of text stands out from the map enough to be read.
    static constexpr uint8_t OTHER_TITLE_OPACITY = 204;
    static constexpr float MIN_ZOOM = 0.4f;
    static constexpr float MAX_ZOOM = 1.5f;
    static constexpr float REVEAL_LINE_SECONDS = 2.0f;
    static constexpr float REVEAL_TURN_SECONDS = 0.3f;
    static constexpr float REVEAL_TITLE_SECONDS = 0.8f;
    static constexpr float OPEN_SCREEN_DELAY = 0.8f;

    static SelectLayer* create(bool fromTitle);
    ~SelectLayer() override;

    bool init(bool fromTitle);
    void onExit() override;

    // --- build and states ----------------------------------------------------------------
    void setHightStages();
    void setStageBTs();
    void initStageBTs(engine::Button* button, int sid);
    void initForksChoice(int sid);
    void initLines();
    // text's tag is its stage.
    void setBTText(engine::Text* text, int newStage, bool newUnlock, bool unlocked);
    // The x a stage title takes beside its button: (n + 1) × (w / n) for n characters of
    // rendered width w; 0 for an empty title.
    static float getBTTextOffsetX(engine::Text* text);
    void addCurrentEffect(engine::Button* button);
    void doStoryEndAction(int sid);
    void doForksAction(int sid);
    engine::ActionTimeline* addBTNodeAction(int sid, const std::string& layoutFile);
    void addBTsUI();
    // An ending's button for an ending row; a fork's fork button when forkButton; else the
    // stage button. It gets sid as its tag. Null when the layout lacks it.
    engine::Button* getBT(int sid, bool forkButton);
    engine::Sprite* getLine(int sid, bool forkLine);
    engine::Text* getBTText(engine::Button* button, int sid);
    void timelineCallBack(engine::Ref* object);

    // --- scrolling, zoom ---------------------------------------------------------------------
    void createBG();
    void setSelectScroll(engine::Node* layout);
    void refreshScrollSize();
    float getMaxBTUnlockPostY();
    void setScrollScale(float zoom);
    void setScorllScale(const std::vector<engine::Touch*>& touches, float zoom);
    // The pinch listener's move handler.
    void onTouchesMoved(const std::vector<engine::Touch*>& touches, engine::Event* event);
    void setScrollEvent(engine::Size fullInnerSize);
    // Scrolls so that button comes to the middle across and fromTop of the height from the top.
    void scrollToBT(engine::Button* button, float seconds, float fromTop);
    void scrollToLastBT(bool fromTitle);
    void doStartToHere();

    // --- reveal --------------------------------------------------------------------------------
    void doNewStage(bool fork);
    void doLineAction(engine::Sprite* line);
    void StageBTsAction(engine::Button* button, engine::Text* title);
    // The fork itself is not needed: the branch is all.
    void doForksUnclokNext(int fork, int branch);

    // --- taps and the overlay contract ---------------------------------------------------------
    void setIsCanTouch(bool on);
    bool isCanTouch() const { return m_isCanTouch; }
    void fadeAction(float seconds, bool out);
    void addOtherUIsAction();
    void addStoryUI(int sid);
    void addForksChoiceUI(int sid);
    void addStageContinueUI(int sid);

    // --- tutorials -----------------------------------------------------------------------------
    bool addGuideUI();
    void noticeGuide(engine::Ref* object);
    bool isCanSHowStoryEndGuide();
    // The ending fork: the first fork on the way back from sid towards stage 1, if any.
    void setStoryEndLastForks(int sid);
    void scollToForksGuide();

    // --- read by tests and the screens over the map --------------------------------------------
    engine::ScrollView* getSelectScroll() const { return m_selectScroll; }
    const std::vector<int>& getHightStages() const { return m_hightStages; }
    int getGuideKind() const { return m_guideKind; }
    int getStoryEndForks() const { return m_storyEndForks; }
    int getNewComplete() const { return m_newComplete; }
    int getLastCompleted() const { return m_lastCompleted; }
    bool isNewCompleteForks() const { return m_isNewCompleteForks; }
    // The newly completed stage is an ending whose node plays "Change".
    bool isStoryEndChangeDue() const;
    const engine::Size& getBgSize() const { return m_bgSize; }
    const engine::Size& getInnerSize() const { return m_innerSize; }
    const engine::Size& getFullInnerSize() const { return m_fullInnerSize; }
    engine::Node* getBgNode() const { return m_bgNode; }
    engine::Node* getRootPanel() const { return m_rootPanel; }
    engine::EventListenerTouchAllAtOnce* getPinchListener() const { return m_pinchListener; }

    // The bar; the scene graph owns it.
    SelectBTsUI* m_selectBTsUI = nullptr;

protected:
    SelectLayer() = default;

private:
    bool isOnPath(int sid) const;
    // Walks the LastStage chain from sid towards stage 1, visiting each row before stage 1
    // until visit returns false. Stops, false, where the chain breaks: a Sid of 0 or less, a
    // Sid without a row, or more steps than the table has rows. True when it reached stage 1.
    static bool walkBack(int sid, const std::function<bool(const StageCfg&)>& visit);
    // A button's three pictures, when the frame is loaded (else it keeps its own, logged).
    static void setBTTexture(engine::Button* button, const std::string& frame);
    // The step after the opening scroll; reveal: a stage was unlocked when the map opened.
    void openingStep(bool reveal);
    void onStageBT(engine::Ref* sender, engine::Widget::TouchEventType type);
    void onForksBT(engine::Ref* sender, engine::Widget::TouchEventType type);
    void onStoryEndEvent(engine::ActionTimeline* timeline, const std::string& event);
    // The end of a reveal: button (or, when the layout lacks it, sid) becomes the current stage.
    void endReveal(engine::Button* button, int sid);
    engine::Node* findNode(const std::string& name);

    engine::EventListenerTouchAllAtOnce* m_pinchListener = nullptr;
    bool m_isCanTouch = false;
    float m_scale = 1;
    engine::Size m_bgSize;
    engine::Size m_innerSize;
    engine::Size m_fullInnerSize;
    engine::Node* m_bgNode = nullptr;
    engine::Node* m_rootPanel = nullptr;
    engine::ScrollView* m_selectScroll = nullptr;
    std::vector<int> m_hightStages;
    int m_guideKind = 0;
    int m_storyEndForks = 1;
    int m_newComplete = 1;
    int m_lastCompleted = 1;
    bool m_isNewCompleteForks = false;
    // From the start of a reveal to its end, which alone gives touch back.
    bool m_isRevealing = false;
};

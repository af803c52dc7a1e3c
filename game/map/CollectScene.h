#pragma once

#include "engine/scene/EventKeyboard.h"
#include "game/map/CollectMgr.h"
#include "game/ui/BaseLayer.h"

#include <vector>

namespace engine {
class ActionTimeline;
class Event;
class EventListenerTouchOneByOne;
class PageView;
class Ref;
class Scene;
class Touch;
} // namespace engine

// The collection book: a page per chapter in a page view, four cards a page, collected
// pictures face up and the others locked. A tap on a locked card bumps it; a tap on a
// collected one spins it to the middle and opens the picture screen over the book. Left
// through the loading screen to the map.
class CollectScene : public BaseLayer {
public:
    static constexpr int CHAPTERS = 5;
    static constexpr int PICTURES_PER_CHAPTER = 4;
    static constexpr float IN_DELAY = 1.5f;
    static constexpr float PAGE_POINT_INTERVAL = 0.1f;
    static constexpr float TAP_DISTANCE = 4;
    static constexpr float SPRING_SECONDS = 0.1f;
    static constexpr float SPRING_RATE = 1.8f;
    static constexpr float BUMP_SECONDS = 0.08f;
    static constexpr float BUMP_SHARE = 0.08f;
    static constexpr float BUMP_HOLD = 0.2f;
    static constexpr float FLIP_SECONDS = 0.8f;
    static constexpr float TOUCH_BACK_DELAY = 0.5f;
    static constexpr float OUT_DELAY = 0.1f;
    static constexpr float OUT_SECONDS = 1.0f;
    static constexpr int FLIP_Z = 10000;
    static constexpr int HOLDER_Z = 1;

    // A card of the book with its place: kept even where the table has no row for the place.
    struct Card {
        engine::Node* node = nullptr;
        int chapt = 0;
        int nums = 0;
    };

    static engine::Scene* createScene();
    ~CollectScene() override;

    bool init() override;
    void onExit() override;

    void addCsbNode();
    void refreshBg();
    void initPictures();
    void doBTEvent();
    void refreshPagePoint(float dt);
    void doTouchCard(engine::Touch* touch);
    void cardMove(bool back);
    void pictureFlop();
    void doFlopAfter(const CollectCfg& row, engine::Node* holder, float scale);
    void doPointsFade(float seconds, bool out);
    void doBTFade(float seconds, bool out);
    void pictureUIRemove(engine::Ref* object);
    void timelineCallBack(engine::Ref* object);
    void doBack();

    // The touchable flag, and the page view enabled with it.
    void setCanTouch(bool canTouch);
    // Brings a held card back.
    void docardMoveReture();
    // Opens the picture screen of that stage's picture over the book.
    void addPictureUI(int sid);

    bool onTouchBegan(engine::Touch* touch, engine::Event* event);
    void onTouchMoved(engine::Touch* touch, engine::Event* event);
    void onTouchEnded(engine::Touch* touch, engine::Event* event);
    void onTouchCancelled(engine::Touch* touch, engine::Event* event);
    void onKeyReleased(engine::EventKeyboard::KeyCode code, engine::Event* event);

    bool isCanTouch() const { return m_isCanTouch; }
    bool isCardHeld() const { return m_isCardHeld; }
    bool isTap() const { return m_isTap; }
    int getStartPage() const { return m_startPage; }
    float getZoom() const { return m_zoom; }
    engine::PageView* getPageView() const { return m_pageView; }
    engine::ActionTimeline* getTimeline() const { return m_timeline; }
    engine::Node* getActiveCard() const { return m_activeCard >= 0 ? m_pictures[m_activeCard].node : nullptr; }
    const std::vector<Card>& getPictures() const { return m_pictures; }
    int getPageCount() const;

protected:
    CollectScene() = default;

private:
    void releasePictures();
    // Fades every node of names in (out) or out over seconds.
    void fadeNodes(const std::vector<std::string>& names, float seconds, bool out);

    engine::Node* m_csbNode = nullptr;
    engine::ActionTimeline* m_timeline = nullptr;
    // Index in m_pictures of the card acting; -1 for none.
    int m_activeCard = -1;
    engine::PageView* m_pageView = nullptr;
    engine::EventListenerTouchOneByOne* m_touchListener = nullptr;
    bool m_isCanTouch = false;
    float m_zoom = 1;
    int m_startPage = 1;
    bool m_isCardHeld = false;
    float m_startX = 0;
    bool m_isTap = false;
    engine::Vec2 m_holderPosition;
    std::vector<Card> m_pictures;
};

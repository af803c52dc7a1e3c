#pragma once

#include "engine/scene/EventKeyboard.h"
#include "engine/ui/Widget.h"
#include "game/data/StageCfg.h"
#include "game/ui/BaseLayer.h"

#include <string>
#include <vector>

namespace engine {
class ActionTimeline;
class Event;
class Label;
class Node;
class Ref;
} // namespace engine
class SelectLayer;

// The page over the map before every stage started from it: the stage's title, its story
// lines fading in one after another, the hearts, Enter and Back. Enter spends a heart and goes
// to the stage through the loading screen (first flipping the stage's collection card into the
// picture screen, when it has one); with no heart left it shows a tip and then the shop. Back
// gives the map back.
class StoryUI : public BaseLayer {
public:
    static constexpr float FONT_SIZE_CHINESE = 32;
    static constexpr float FONT_SIZE = 24;
    static constexpr float LINE_HEIGHT = 2;
    static constexpr float TEXT_WIDTH = 0.88f;
    static constexpr float TEXT_KERNING = 8;
    static constexpr int TEXT_Z = 10000;
    static constexpr float FIRST_LINE_DELAY = 0.3f;
    static constexpr float LINE_INTERVAL = 0.5f;
    static constexpr float LINE_FADE_SECONDS = 0.5f;
    // The text block keeps at least this many title heights below the title's middle, twice.
    static constexpr float MIN_GAP_TITLES = 4.5f;
    static constexpr float OUT_DELAY = 1.0f;
    static constexpr float AFTER_OUT = 1.2f;
    static constexpr float EXIT_SECONDS = 1.0f;
    static constexpr float MAP_FADE_SECONDS = 0.5f;
    static constexpr float SCENE_FADE_SECONDS = 1.5f;
    static constexpr float RETOUCH_SECONDS = 1.0f;
    static constexpr float CARD_SCALE = 0.3f;
    static constexpr float FLIP_DELAY = 0.5f;
    static constexpr float FLIP_SECONDS = 0.5f;
    static constexpr float PICTURE_AFTER_FLIP = 1.0f;

    static StoryUI* create(SelectLayer* map, const StageCfg& row);
    ~StoryUI() override;

    bool init(SelectLayer* map, const StageCfg& row);
    void onExit() override;

    void addStoryNode();
    void setText();
    void setBTsEvent();
    void initHPNode();
    void refreshHp(float dt);

    void doChoiceBT();
    void flopActionToPicture();
    void chgToGame(engine::Ref* object);
    void doBack();

    // The y of the top of the story text: between the title (at titleY, titleHeight tall) and
    // the buttons' node (at buttonsY), for lines of lineHeight, lines of them in all.
    static float textTop(float titleY, float buttonsY, float titleHeight, float lineHeight, int lines);

    SelectLayer* getSelectLayer() const { return m_selectLayer; }
    const StageCfg& getCfg() const { return m_cfg; }
    const std::vector<engine::Label*>& getLabels() const { return m_labels; }
    int getLineNums() const { return m_lineNums; }
    bool isCanTouch() const { return m_isCanTouch; }
    engine::ActionTimeline* getTimeline() const { return m_timeline; }
    engine::ActionTimeline* getHpTimeline() const { return m_hpTimeline; }

protected:
    StoryUI() = default;

private:
    void onButton(engine::Ref* sender, engine::Widget::TouchEventType type);
    void onKeyReleased(engine::EventKeyboard::KeyCode code, engine::Event* event);
    void scheduleRefreshHp();
    // The sprite sheet of the stage's collection picture.
    std::string pictureSheet() const;

    SelectLayer* m_selectLayer = nullptr;
    StageCfg m_cfg;
    engine::Node* m_root = nullptr;
    engine::ActionTimeline* m_timeline = nullptr;
    engine::ActionTimeline* m_hpTimeline = nullptr;
    std::vector<engine::Label*> m_labels;
    int m_lineNums = 0;
    bool m_isCanTouch = true;
};

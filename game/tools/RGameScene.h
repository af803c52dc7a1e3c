#pragma once

#include "engine/core/Math.h"
#include "engine/ui/Widget.h"
#include "game/ui/BaseLayer.h"

#include <functional>
#include <string>

namespace engine {
class Button;
class Label;
class LayerColor;
class Scene;
} // namespace engine

// Developer scene: a scrolling list of buttons, each running one test of a service wrapper or
// a file operation (ads, sharing, the social service, the rating prompt, JSON and CSV files).
// Each button's name is its label. Nothing in the game opens it.
class RGameScene : public BaseLayer {
public:
    using Handler = std::function<void(engine::Ref*, engine::Widget::TouchEventType)>;

    static constexpr const char* JSON_FILE = "test.json";
    static constexpr const char* SHOT_FILE = "screenshoot_vnk2.png";
    static constexpr float TEXT_SECONDS = 2.0f;
    static constexpr int ROWS_PER_COLUMN = 10;

    // A scene holding a new RGameScene (the scene alone when the layer cannot be made).
    static engine::Scene* createScene();
    bool init() override;

    engine::Button* createButton(Handler& handler, std::string title);
    // The middle of grid cell index, ten rows to a column.
    engine::Vec2 getButtonPositon(int index) const;

    // A JSON array of "test_00" to "test_09", written encrypted to the writable path.
    void writeJson();
    // The plain text table's whole text on a black layer for 2 s (a new press replaces it).
    void showPlainCsv();

    engine::LayerColor* getBlackLayer() const { return m_blackLayer; }
    engine::Label* getTextLabel() const { return m_textLabel; }

protected:
    RGameScene() = default;

private:
    void onButton(engine::Ref* sender, engine::Widget::TouchEventType type);

    engine::Label* m_textLabel = nullptr;
    engine::LayerColor* m_blackLayer = nullptr;
};

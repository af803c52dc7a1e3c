#pragma once

#include "engine/core/Math.h"
#include "game/guide/StageGuide.h"

#include <string>

namespace engine {
class Sprite;
}

// Stage 22: the jigsaw. A ghost copy of the piece shows the way home again and again; the
// player drags the piece itself, which snaps home within SNAP_DISTANCE.
class S22GuideUI : public StageGuide {
public:
    static constexpr float SNAP_DISTANCE = 30;
    static constexpr const char* PIECE_ID = "C_1_3";

    S22GuideUI() : StageGuide("S22GuideUI") {}

    bool init(Stage1* stage);
    void doStratGuide() override;
    void touchBegan(engine::Touch* touch) override;
    void touchMove(engine::Touch* touch) override;
    void touchEnd(engine::Touch* touch) override;
    void doNextGuide(float delay) override;
    void noticeGuide(engine::Ref* object) override;
    // Makes blockId the guided block and starts the ghost's demonstration from its slot home.
    void doPuzzleAction(const std::string& blockId);

    engine::Sprite* getGhost() const { return m_ghost; }
    bool isDragging() const { return m_isDragging; }

private:
    void enterStep();
    void removeGhost();

    // A child of the piece sprite's parent, not owned; null whenever it is not on screen.
    engine::Sprite* m_ghost = nullptr;
    engine::Vec2 m_grabOffset;
    bool m_isDragging = false;
};

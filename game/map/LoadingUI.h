#pragma once

#include "game/ui/BaseLayer.h"
#include "game/ui/SceneKind.h"

namespace engine {
class Ref;
class Scene;
} // namespace engine

// The scene between the big scenes: shows a background, a tip and a looping animation, drops
// what the last scene cached, loads the texture groups of the next one (kind 1 collection
// book, 2 map, 3 stage) and, once they are in and at least 1 s has passed since the loading
// began, replaces itself by that scene in a white fade.
class LoadingUI : public BaseLayer {
public:
    // A new scene holding the screen; the caller replaces the running scene by it.
    static engine::Scene* createScene(int kind, int stageId, bool fromStart);
    // The way back to the map from a stage or the book: the running scene is replaced by the
    // map's loading screen (no title layer) in a white fade of 1.5 s. Callers play any sound.
    static void fadeToMap();
    static LoadingUI* create(int kind, int stageId, bool fromStart);
    bool init(int kind, int stageId, bool fromStart);

    void onEnter() override;
    void onExit() override;
    void update(float dt) override;

    void load(float dt);
    void setMinTimePassed(float dt);
    void asyncOver(engine::Ref* object);
    void chgScene();

    int getKind() const { return m_kind; }
    int getStageId() const { return m_stageId; }
    bool isFromStart() const { return m_fromStart; }
    bool isMinTimePassed() const { return m_isMinTimePassed; }
    bool isLoadingOver() const { return m_isLoadingOver; }

protected:
    LoadingUI() = default;

private:
    int m_kind = 0;
    int m_stageId = 0;
    bool m_fromStart = false;
    bool m_isMinTimePassed = false;
    bool m_isLoadingOver = false;
};

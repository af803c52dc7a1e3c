#pragma once

#include "game/ui/BaseLayer.h"

#include <string>

namespace engine {
class ActionTimeline;
class Ref;
class Scene;
} // namespace engine

// The opening animation: a layout timeline with its music and two particle bursts on cue. At
// the animation's end, or on a touch once skipping is allowed, it fades to the loading screen
// of the map under the title. Nothing ends it in its first 2 s; the first opening after an
// install cannot be skipped at all.
class StartAction : public BaseLayer {
public:
    static constexpr float READY_DELAY = 2.0f;
    static constexpr float FADE_SECONDS = 1.5f;
    static constexpr const char* LAYOUT_FILE = "start_animation.csb";
    static constexpr const char* ANIMATION = "run";
    static constexpr const char* END_EVENT = "StartActionEndCallBack";
    static constexpr const char* PARTICLE1_EVENT = "StartAnimationParticle1CallBack";
    static constexpr const char* PARTICLE2_EVENT = "StartAnimationParticle2CallBack";

    static engine::Scene* createScene();
    bool init() override;
    void onExit() override;

    // The change to the loading screen; nothing unless ready, so it acts at most once.
    void chgToStart();
    // Plays the sound bound to the event named by a string object.
    void timelineCallBack(engine::Ref* object);
    // A one-shot burst of the particle file at (0, 0) of the node named nodeName.
    void addParticle(const std::string& nodeName, const std::string& file);

    engine::ActionTimeline* getTimeline() const { return m_timeline; }
    bool isReady() const { return m_isReady; }
    int getSoundId() const { return m_soundId; }

protected:
    StartAction() = default;

private:
    void setReady();
    void onFrameEvent(const std::string& eventName);
    bool onTouchBegan(engine::Touch* touch, engine::Event* event);

    engine::ActionTimeline* m_timeline = nullptr;
    bool m_isReady = false;
    // The end came while not yet ready: the change waits for the ready flag.
    bool m_isEndPending = false;
    int m_soundId = -1;
};

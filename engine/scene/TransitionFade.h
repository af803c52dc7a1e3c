#pragma once

#include "engine/scene/Scene.h"

namespace engine {

class LayerColor;

// Replaces the running scene through a colour: for the first half the colour fades in over
// the outgoing scene, for the second half it fades out over the incoming one. The incoming
// scene enters when the fade starts and gets onEnterTransitionDidFinish at the end; the
// outgoing one keeps running until the end, then exits, is cleaned up and released. Input
// is off for the whole fade.
//
// Drawing: the renderer draws getShownScene(), then this scene's own tree (the colour layer).
class TransitionFade : public Scene {
public:
    static TransitionFade* create(float seconds, Scene* scene, const Color3B& color);
    ~TransitionFade() override;

    Scene* getInScene() const { return m_inScene; }
    Scene* getOutScene() const { return m_outScene; }
    // The outgoing scene for the first half of the fade (while there is one), then the
    // incoming one.
    Scene* getShownScene() const;
    LayerColor* getColorLayer() const { return m_layer; }
    float getDuration() const { return m_duration; }
    bool isFinished() const { return m_finished; }

    void onEnter() override;
    void onExit() override;
    void update(float dt) override;

private:
    friend class Director;

    TransitionFade() = default;
    bool initWithDuration(float seconds, Scene* scene, const Color3B& color);
    // Takes over the caller's reference.
    void setOutScene(Scene* scene) { m_outScene = scene; }
    void finish();
    static void retire(Scene*& scene);

    Scene* m_inScene = nullptr;
    Scene* m_outScene = nullptr;
    LayerColor* m_layer = nullptr;
    float m_duration = 0;
    double m_elapsed = 0;
    bool m_finished = false;
};

} // namespace engine

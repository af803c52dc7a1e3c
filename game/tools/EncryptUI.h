#pragma once

#include "engine/core/Math.h"
#include "engine/scene/Layer.h"

namespace engine {
class Scene;
}

// Developer tool for preparing data files: a path field and two buttons that encrypt or
// decrypt that file in place, in the encrypted form of the data tables and save files. Nothing
// in the game opens it. Laid out for a 600x300 frame.
class EncryptUI : public engine::Layer {
public:
    // A scene holding a new EncryptUI (the scene alone when the screen cannot be made).
    static engine::Scene* createScene();
    bool init() override;
    void initUI();

protected:
    EncryptUI() = default;
};

// The frame the tool is laid out for.
engine::Size getFrameSize();

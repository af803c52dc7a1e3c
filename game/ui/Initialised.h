#pragma once

#include "engine/scene/Scene.h"

#include <utility>

// What every create function does with a node it has just made with new: its init(args...)
// succeeded, and its reference goes to the frame's pool; or it failed (or new gave null), and
// the node is freed and null returned.
template <class T, class... Args>
T* initialised(T* node, Args&&... args)
{
    if (!node)
        return nullptr;
    if (!node->init(std::forward<Args>(args)...)) {
        node->release();
        return nullptr;
    }
    node->autorelease();
    return node;
}

// A new scene holding layer; empty when layer is null (its init failed).
inline engine::Scene* sceneHolding(engine::Node* layer)
{
    engine::Scene* scene = engine::Scene::create();
    if (layer)
        scene->addChild(layer);
    return scene;
}

#include "game/map/CollectScene.h"

#include "engine/scene/Scene.h"

engine::Scene* CollectScene::createScene()
{
    engine::Scene* scene = engine::Scene::create();
    auto* layer = new CollectScene();
    if (layer->init()) {
        layer->setName("CollectScene");
        scene->addChild(layer);
    }
    layer->release();
    return scene;
}

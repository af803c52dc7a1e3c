#include "game/map/SelectScene.h"

#include "engine/scene/Scene.h"

engine::Scene* SelectScene::createScene(bool withTitle)
{
    engine::Scene* scene = engine::Scene::create();
    auto* layer = new SelectScene();
    if (layer->init(withTitle))
        scene->addChild(layer);
    layer->release();
    return scene;
}

bool SelectScene::init(bool withTitle)
{
    if (!engine::Layer::init())
        return false;
    m_withTitle = withTitle;
    setName("SelectScene");
    return true;
}

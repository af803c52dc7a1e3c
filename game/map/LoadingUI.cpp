#include "game/map/LoadingUI.h"

#include "engine/scene/Scene.h"

engine::Scene* LoadingUI::createScene(int kind, int stageId, bool fromStart)
{
    engine::Scene* scene = engine::Scene::create();
    if (LoadingUI* layer = create(kind, stageId, fromStart))
        scene->addChild(layer);
    return scene;
}

LoadingUI* LoadingUI::create(int kind, int stageId, bool fromStart)
{
    auto* layer = new LoadingUI();
    if (!layer->init(kind, stageId, fromStart)) {
        delete layer;
        return nullptr;
    }
    layer->autorelease();
    return layer;
}

bool LoadingUI::init(int kind, int stageId, bool fromStart)
{
    if (!engine::Layer::init())
        return false;
    m_kind = kind;
    m_stageId = stageId;
    m_fromStart = fromStart;
    setName("LoadingUI");
    return true;
}

/*
 * Builds the scene around the stage map and, when asked for, lays the title over it, handing it
 * the map so that the title can start the map's arrival as it leaves.
 */
#include "game/map/SelectScene.h"

#include "engine/scene/Scene.h"
#include "game/map/SelectLayer.h"
#include "game/map/StartLayer.h"
#include "game/ui/Initialised.h"

engine::Scene* SelectScene::createScene(bool withTitle)
{
    return sceneHolding(initialised(new SelectScene(), withTitle));
}

bool SelectScene::init(bool withTitle)
{
    if (!engine::Layer::init())
        return false;
    setName("SelectScene");
    SelectLayer* map = SelectLayer::create(withTitle);
    if (!map)
        return true;
    addChild(map);
    if (withTitle) {
        if (StartLayer* title = StartLayer::create(map))
            addChild(title);
    }
    return true;
}

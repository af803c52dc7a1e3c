/*
 * Shows the launch logo, starts decoding the next scene's pictures behind it and moves on after a
 * fixed time.
 */
#include "game/map/LaunchScene.h"

#include "engine/action/Actions.h"
#include "engine/render/Sprite.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "game/map/HeadphoneScene.h"
#include "game/ui/Initialised.h"

#include <algorithm>

engine::Scene* LaunchScene::createScene()
{
    return sceneHolding(initialised(new LaunchScene()));
}

bool LaunchScene::init()
{
    if (!engine::Layer::init())
        return false;
    setName("LaunchScene");
    const engine::Size visible = engine::Director::getInstance().getVisibleSize();
    // If the logo cannot be created the scene stays empty but still moves on, as the steps below
    // do not depend on it.
    if (engine::Sprite* logo = engine::Sprite::create(LOGO_FILE)) {
        logo->setPosition(engine::Vec2(visible.width / 2, visible.height / 2));
        addChild(logo);
        // The larger ratio wins: a 720 by 1280 logo on a 1080 by 2340 view has ratios 1.5 and
        // about 1.83, so 1.83 fills the height and about 118 is cropped on either side.
        const engine::Size size = logo->getContentSize();
        // Covers the screen whatever its shape: the longer side is cropped.
        if (size.width > 0 && size.height > 0)
            logo->setScale(std::max(visible.width / size.width, visible.height / size.height));
    }
    // The notice follows in a second: its pictures are decoded meanwhile.
    HeadphoneScene::loadPicturesAsync();
    gotoMainScene();
    return true;
}

void LaunchScene::gotoMainScene()
{
    // The notice is built only when the delay ends.
    runAction(engine::Sequence::create(engine::DelayTime::create(LOGO_SECONDS), engine::CallFunc::create([] {
                                           engine::Director::getInstance().replaceScene(HeadphoneScene::createScene());
                                       })));
}

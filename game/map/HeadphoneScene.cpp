/*
 * Shows the headphone notice and waits for one touch to go on. init loads the sheet, builds the
 * layout and starts a timer that opens m_isCanTouch; onTouchBegan closes it again and picks the
 * next step. That step is either the download prompt over the notice or chgToStartAction, which
 * replaces the scene.
 */
#include "game/map/HeadphoneScene.h"

#include "engine/action/Actions.h"
#include "engine/layout/LayoutLoader.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "engine/scene/TransitionFade.h"
#include "engine/texture/SpriteFrameCache.h"
#include "game/map/StartAction.h"
#include "game/resources/GameSound.h"
#include "game/screens/DownloadOfficialUI.h"
#include "game/services/UmengConfigMgr.h"
#include "game/ui/Initialised.h"
#include "game/ui/UIHelper.h"

namespace {

constexpr const char* LAYOUT_FILE = "earphone.csb";
constexpr const char* SHEET = "animation.plist";

} // namespace

engine::Scene* HeadphoneScene::createScene()
{
    return sceneHolding(initialised(new HeadphoneScene()));
}

void HeadphoneScene::loadPicturesAsync()
{
    engine::SpriteFrameCache::getInstance().loadTextureAsync(SHEET);
}

bool HeadphoneScene::init()
{
    if (!engine::Layer::init())
        return false;
    setName("HeadphoneScene");
    // Registered before the layout is built, so its frames can already be found by name.
    engine::SpriteFrameCache::getInstance().addSpriteFramesWithFile(SHEET);
    m_isCanTouch = false;

    engine::Node* root = UIHelper::createCsbNode(LAYOUT_FILE, "", false);
    if (root)
        addChild(root);
    const float visibleWidth = engine::Director::getInstance().getVisibleSize().width;
    if (engine::Node* bg = UIHelper::getChild(this, "BgSprite")) {
        const float width = bg->getContentSize().width;
        // One factor for both directions: a 720 wide picture on a 1080 wide view is scaled by 1.5,
        // its height too. A zero width would divide by zero.
        if (width > 0)
            bg->setScale(visibleWidth / width);
    }
    UIHelper::setText(this, "EarphoneText", "EARPHONE_TEXT");
    engine::Node* particle = UIHelper::getChild(this, "OverParticle");
    // Hidden until touches count, so its appearance tells the player when to go on.
    if (particle)
        particle->setVisible(false);

    runAction(
        engine::Sequence::create(engine::DelayTime::create(TOUCH_DELAY), engine::CallFunc::create([this, particle] {
                                     if (particle)
                                         particle->setVisible(true);
                                     m_isCanTouch = true;
                                 })));

    addTouchListener(this, {.began = &HeadphoneScene::onTouchBegan}, true);
    return true;
}

bool HeadphoneScene::onTouchBegan(engine::Touch*, engine::Event*)
{
    // An early touch is taken but has no effect, and it is not remembered for later.
    if (!m_isCanTouch)
        return true;
    // Cleared before the choice, so a second touch during the fade or under the prompt cannot
    // start another change.
    m_isCanTouch = false;
    if (UmengConfigMgr::getInstance()->isCanShowOfficialDown()) {
        if (DownloadOfficialUI* prompt = DownloadOfficialUI::create())
            addChild(prompt, UIHelper::POPUP_Z);
    } else {
        chgToStartAction();
    }
    return true;
}

void HeadphoneScene::onExit()
{
    engine::LayoutLoader::purgeCache();
    engine::Layer::onExit();
}

void HeadphoneScene::chgToStartAction()
{
    GameSound::getInstance()->playEffect("TID_SOUND_SCENE_CHANGE");
    engine::Director::getInstance().replaceScene(
        engine::TransitionFade::create(FADE_SECONDS, StartAction::createScene(), engine::Color3B::WHITE));
}

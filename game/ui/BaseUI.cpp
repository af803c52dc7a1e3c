/*
 * Takes the share screenshot and blocks touches for nodes laid over a scene. saveToFile puts a
 * curtain over the running scene, hands the rest of the work to a ShotClock as one lambda and
 * returns without waiting. When the clock's delay has run, that lambda takes the curtain off and
 * drawAndSave renders the node and asks for the PNG. The lambda shares ownership of the node and
 * the curtain, so both outlast the wait whatever becomes of the scene.
 */
#include "game/ui/BaseUI.h"

#include "engine/action/Actions.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Sprite.h"
#include "engine/scene/Director.h"
#include "engine/scene/EventDispatcher.h"
#include "engine/scene/EventListenerTouchOneByOne.h"
#include "engine/scene/LayerColor.h"
#include "engine/scene/Scene.h"
#include "game/ui/Retained.h"

#include <cmath>

namespace {

constexpr int CURTAIN_Z = 100;
constexpr uint8_t CURTAIN_OPACITY = 160;
constexpr const char* SPINNER_PICTURE = "loading_bar_00.png";

engine::LayerColor* createCurtain()
{
    engine::Director& director = engine::Director::getInstance();
    engine::LayerColor* curtain = engine::LayerColor::create(engine::Color4B(0, 0, 0, CURTAIN_OPACITY));
    BaseUI::swallowTouches(curtain);

    // A picture that does not load costs only the spinner: the curtain still dims and still takes
    // the touches.
    if (engine::Sprite* spinner = engine::Sprite::create(SPINNER_PICTURE)) {
        const engine::Size visible = director.getVisibleSize();
        const engine::Vec2 origin = director.getVisibleOrigin();
        spinner->setPosition(origin.x + visible.width / 2, origin.y + visible.height / 2);
        // Each round waits 0.1 s and then jumps 40 degrees at once, so the spinner turns in steps,
        // nine to a full circle (9 * 40 = 360).
        spinner->runAction(engine::RepeatForever::create(
            engine::Sequence::create(engine::DelayTime::create(0.1f), engine::RotateBy::create(0, 40))));
        curtain->addChild(spinner);
    }
    return curtain;
}

void drawAndSave(engine::Node* node, const std::string& fileName, const BaseUI::SaveCallback& callback)
{
    const engine::Size size = node->getContentSize();
    engine::RenderTexture* target =
        engine::RenderTexture::create(static_cast<int>(size.width), static_cast<int>(size.height));
    // Without a target nothing is drawn and callback is not called, so a caller must not depend on
    // hearing back.
    if (!target)
        return;
    const engine::Vec2 anchor = node->getAnchorPoint();
    // Changed for this drawing only and put back below, since the node may still be on screen.
    node->setAnchorPoint(engine::Vec2::ANCHOR_BOTTOM_LEFT);
    target->begin();
    target->visit(node);
    target->end();
    node->setAnchorPoint(anchor);
    target->saveToFile(fileName, engine::RenderTexture::ImageFormat::PNG, true, callback);
}

// Keeps the screenshot's time outside the scene graph: it runs as a node entered on its own,
// so replacing the scene neither pauses nor ends the wait.
class ShotClock : public engine::Node {
public:
    static void start(float delay, std::function<void()> step)
    {
        ShotClock* clock = new ShotClock(); // our reference, given up when the step has run
        clock->init();
        // Actions advance only on a running node, and no parent will enter this one, so it is
        // entered by hand; onExit after the step is the counterpart.
        clock->onEnter();
        clock->runAction(
            engine::Sequence::create(engine::DelayTime::create(delay), engine::CallFunc::create([clock, step] {
                                         step();
                                         clock->onExit();
                                         // Not release(): this lambda belongs to an action of
                                         // clock itself, and freeing clock here could destroy the
                                         // closure while it is still running.
                                         clock->autorelease();
                                     })));
    }
};

} // namespace

void BaseUI::swallowTouches(engine::Node* node)
{
    auto* swallow = engine::EventListenerTouchOneByOne::create();
    swallow->setSwallowTouches(true);
    swallow->onTouchBegan = [](engine::Touch*, engine::Event*) { return true; };
    engine::EventDispatcher::getInstance().addEventListenerWithSceneGraphPriority(swallow, node);
}

void BaseUI::saveToFile(engine::Node* node, const std::string& fileName, SaveCallback callback)
{
    if (!node)
        return;
    auto heldNode = retainShared(node);
    engine::Scene* scene = engine::Director::getInstance().getRunningScene();
    std::shared_ptr<engine::LayerColor> curtain;
    // With no running scene there is nothing to cover; the shot is still taken after the same
    // wait.
    if (scene) {
        curtain = retainShared(createCurtain());
        scene->addChild(curtain.get(), CURTAIN_Z);
    }
    ShotClock::start(SCREENSHOT_WAIT, [heldNode, curtain, fileName, callback] {
        // The curtain has to go before the drawing: when node is the scene itself, the curtain is
        // its child and would be in the picture.
        if (curtain)
            curtain->removeFromParent();
        drawAndSave(heldNode.get(), fileName, callback);
    });
}

/*
 * Drives a sprite it does not own from the record in m_obj: initObj prepares the hit texture, the
 * shadow and the tint, then starts the idle animations. The primary pulse and the exchange wiggle
 * run on the sprite under their own tags, so each can be stopped without ending the lift and lower
 * moves. ColorID is the block's logical colour, and the tint is looked up from it through
 * GameColorMgr. m_obj.node must be set and have a parent before initObj, because the shadow is
 * added beside it.
 */
#include "game/stage/BlockObj.h"

#include "engine/action/Actions.h"
#include "engine/platform/Random.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Sprite.h"
#include "engine/scene/Touch.h"
#include "engine/texture/Image.h"
#include "game/resources/GameSound.h"
#include "game/stage/GameColorMgr.h"
#include "game/stage/TipsMgr.h"
#include "game/ui/Retained.h"

#include <algorithm>

namespace {

const engine::Vec2 kShadowOffset(20, -20);
const engine::Color3B kPuzzleTint(255, 255, 248);

} // namespace

BlockObj::~BlockObj()
{
    if (m_renderTex)
        m_renderTex->release();
}

bool BlockObj::init()
{
    return engine::Layer::init();
}

void BlockObj::setVisible(bool visible)
{
    if (m_obj.node)
        m_obj.node->setVisible(visible);
}

void BlockObj::initObj(bool /*havePuzzle*/)
{
    initRenderTex();
    initShadow();
    m_obj.node->setColor(GameColorMgr::getInstance()->getRGB(m_obj.ColorID));
    // A block with a puzzle name takes the flat puzzle tint in place of its table colour and
    // starts no idle animation.
    if (!m_obj.PuzzleName.empty())
        initPuzzle();
    else
        doObjActions(true);
}

void BlockObj::initShadow()
{
    engine::Sprite* sprite = m_obj.node;
    m_shadow = engine::Sprite::createWithSpriteFrame(sprite->getSpriteFrame());
    // An empty sprite stands in when there is no frame, because move and the guide methods use
    // m_shadow without a null check.
    if (!m_shadow)
        m_shadow = engine::Sprite::create();
    m_shadow->setOpacity(0);
    m_shadow->setColor(engine::Color3B::BLACK);
    m_shadow->setScale(sprite->getScaleX(), sprite->getScaleY());
    m_shadow->setPosition(sprite->getPosition() + kShadowOffset);
    // Sharing the sprite's parent puts both in the same coordinates, and that parent keeps the
    // shadow alive; this class holds only a plain pointer.
    sprite->getParent()->addChild(m_shadow, sprite->getLocalZOrder() - 1);
}

void BlockObj::initRenderTex()
{
    engine::Sprite* sprite = m_obj.node;
    const engine::Size size = sprite->getContentSize();
    // A repeated call must give back the earlier texture before the pointer is overwritten.
    if (m_renderTex) {
        m_renderTex->release();
        m_renderTex = nullptr;
    }
    m_renderTex = engine::RenderTexture::create(static_cast<int>(size.width), static_cast<int>(size.height));
    // The texture is never added to a parent, so this reference keeps it alive until the next
    // initRenderTex or the destructor.
    m_renderTex->retain();
    m_renderTex->setAnchorPoint(engine::Vec2::ANCHOR_BOTTOM_LEFT);
    m_renderTex->setPosition(engine::Vec2::ZERO);
    // A fresh copy at the origin is drawn instead of the sprite itself, whose position, scale and
    // tint would otherwise enter the picture. Texture pixels thus line up with the sprite's local
    // coordinates, which containsTouch relies on.
    engine::Sprite* copy = engine::Sprite::createWithSpriteFrame(sprite->getSpriteFrame());
    m_renderTex->beginWithClear(0, 0, 0, 0);
    if (copy) {
        copy->setAnchorPoint(engine::Vec2::ANCHOR_BOTTOM_LEFT);
        copy->setPosition(engine::Vec2::ZERO);
        m_renderTex->visit(copy);
    }
    m_renderTex->end();
}

// Runs the cheap box test first and reads pixels back only for touches that pass it.
bool BlockObj::containsTouch(engine::Touch* touch)
{
    engine::Sprite* sprite = m_obj.node;
    const engine::Vec2 inParent = sprite->getParent()->convertTouchToNodeSpace(touch);
    if (!sprite->getBoundingBox().containsPoint(inParent))
        return false;
    if (!m_renderTex)
        return false;
    const engine::Vec2 local = sprite->convertTouchToNodeSpace(touch);
    // The box test includes its far edges and a turned sprite's box reaches past its picture:
    // only points inside the picture itself are read.
    const int w = std::min(static_cast<int>(sprite->getContentSize().width), m_renderTex->getPixelWidth());
    const int h = std::min(static_cast<int>(sprite->getContentSize().height), m_renderTex->getPixelHeight());
    if (!(local.x >= 0 && local.y >= 0 && local.x < w && local.y < h))
        return false;
    engine::Image* image = m_renderTex->newImage(false);
    // Coordinates are cut to whole pixels, so a touch at (12.7, 3.2) reads pixel (12, 3). A
    // faintly visible pixel counts as a hit, since only alpha 0 misses.
    const bool hit = image->getAlphaAt(static_cast<int>(local.x), static_cast<int>(local.y)) != 0;
    image->release();
    return hit;
}

void BlockObj::doObjActions(bool randomStart)
{
    doPrimaryAction();
    if (!randomStart) {
        doExchgAction();
        return;
    }
    // The random number is scaled by 1/2^31 and then by 3 seconds: 1073741824 becomes 0.5 and a
    // delay of 1.5 s. Blocks set up together therefore do not wiggle in step.
    const float delay = static_cast<float>(engine::Random::getInstance().rand()) * (1.0f / 2147483648.0f) * 3.0f;
    // The action lives on the sprite, which this block does not own, so the callback carries a
    // handle from retainShared and not a bare this.
    auto self = retainShared(this);
    m_obj.node->runAction(engine::Sequence::create(engine::DelayTime::create(delay),
                                                   engine::CallFunc::create([self] { self->doExchgAction(); })));
}

void BlockObj::doPrimaryAction()
{
    // Stopping first keeps a second call from stacking two pulses, and puts the base colour back
    // for a block that is no longer primary.
    stopPrimaryAction(true);
    if (!isObjPrimary())
        return;
    GameColorMgr* colors = GameColorMgr::getInstance();
    auto* pulse = engine::RepeatForever::create(
        engine::Sequence::create(engine::TintTo::create(1, colors->getPrimaryActionRGB(m_obj.ColorID)),
                                 engine::TintTo::create(1, colors->getRGB(m_obj.ColorID))));
    pulse->setTag(PRIMARY_ACTION_TAG);
    m_obj.node->runAction(pulse);
}

void BlockObj::stopPrimaryAction(bool restore)
{
    m_obj.node->stopActionByTag(PRIMARY_ACTION_TAG);
    // A pulse stopped halfway leaves an in-between tint; callers that set a colour themselves can
    // pass false.
    if (restore)
        m_obj.node->setColor(GameColorMgr::getInstance()->getRGB(m_obj.ColorID));
}

void BlockObj::stopExchg()
{
    engine::Sprite* sprite = m_obj.node;
    sprite->stopActionByTag(EXCHG_ACTION_TAG);
    // Order 3 belongs to a wiggle in mid-swing and goes back to 2. Other orders, such as the 10 of
    // a lifted block, are kept.
    if (sprite->getLocalZOrder() == 3)
        setLocalZ(2);
    // A swing cut short leaves the sprite off its home x, and the next relative moves would start
    // from there.
    sprite->setPositionX(m_obj.pos.x);
}

void BlockObj::doExchgAction()
{
    stopExchg();
    if (!m_obj.IsExchg)
        return;
    auto self = retainShared(this);
    // The three moves add up to -5 + 10 - 5 = 0, so the endless loop does not drift. One round is
    // 0.4 s of movement and 3 s of rest.
    auto* wiggle = engine::RepeatForever::create(engine::Sequence::create(
        engine::CallFunc::create([self] { self->setLocalZ(3); }),
        engine::EaseOut::create(engine::MoveBy::create(0.1f, engine::Vec2(-5, 0)), 1.5f),
        engine::EaseInOut::create(engine::MoveBy::create(0.2f, engine::Vec2(10, 0)), 1.5f),
        engine::EaseOut::create(engine::MoveBy::create(0.1f, engine::Vec2(-5, 0)), 1.5f),
        engine::CallFunc::create([self] { self->setLocalZ(2); }), engine::DelayTime::create(3)));
    wiggle->setTag(EXCHG_ACTION_TAG);
    m_obj.node->runAction(wiggle);
}

void BlockObj::stopActions(bool restore)
{
    stopPrimaryAction(restore);
    stopExchg();
}

void BlockObj::move(bool up, bool raise)
{
    doMoveSound(up);
    const float d = up ? 10.0f : -10.0f;
    if (up && raise)
        setLocalZ(10);
    auto* by = engine::MoveBy::create(0.3f, engine::Vec2(0, d));
    m_obj.node->runAction(by->clone());
    m_shadow->runAction(by->clone());
    auto self = retainShared(this);
    m_obj.node->runAction(engine::Sequence::create(by, engine::CallFunc::create([self, up, raise] {
                                                       // The order drops to 0 only after the block has come
                                                       // down, so it keeps its raised place while sinking.
                                                       // Hint mode leaves the order alone.
                                                       if (!up && raise && !TipsMgr::getInstance()->isTiping())
                                                           self->setLocalZ(0);
                                                   })));
    m_shadow->runAction(engine::FadeTo::create(0.3f, up ? 80 : 0));
}

void BlockObj::doMoveSound(bool up)
{
    if (up)
        GameSound::getInstance()->playEffect(GameColorMgr::getInstance()->getColorCfg(m_obj.ColorID).MoveUpSound);
}

void BlockObj::setLocalZ(int z)
{
    m_obj.node->setLocalZOrder(z);
    if (m_shadow)
        m_shadow->setLocalZOrder(z - 1);
}

void BlockObj::setPosition(const engine::Vec2& p)
{
    m_obj.node->setPosition(p);
}

void BlockObj::doDye(const std::string& colour, bool raw)
{
    // The mix depends on the block's present ColorID, so it is worked out before that field is
    // overwritten.
    const std::string dyed = raw ? colour : GameColorMgr::getInstance()->getDyeColor(colour, this);
    m_obj.node->setColor(GameColorMgr::getInstance()->getRGB(dyed));
    m_obj.ColorID = dyed;
}

void BlockObj::initPuzzle()
{
    if (!m_obj.PuzzleName.empty())
        m_obj.node->setColor(kPuzzleTint);
}

bool BlockObj::isObjPrimary() const
{
    return GameColorMgr::getInstance()->isPrimary(m_obj.ColorID);
}

void BlockObj::doGuideAction()
{
    setLocalZ(10);
    auto* bounce = engine::RepeatForever::create(engine::Sequence::create(
        engine::MoveBy::create(0.3f, engine::Vec2(0, 10)), engine::MoveBy::create(0.3f, engine::Vec2(0, -10))));
    // The shadow takes the original action and the sprite a clone, because one action object can
    // serve only one target.
    m_obj.node->runAction(bounce->clone());
    m_shadow->runAction(bounce);
}

void BlockObj::stopGuideAction(bool /*unused*/)
{
    engine::Sprite* sprite = m_obj.node;
    m_shadow->setOpacity(0);
    m_shadow->stopAllActions();
    // This ends every action on the sprite, including the pulse and the wiggle, and so has to come
    // before the delayed order change below is started.
    sprite->stopAllActions();
    sprite->setPosition(m_obj.pos);
    // Computed from the sprite's position, so the sprite must be back home first.
    m_shadow->setPosition(sprite->getPosition() + kShadowOffset);
    auto self = retainShared(this);
    sprite->runAction(engine::Sequence::create(engine::DelayTime::create(0.3f),
                                               engine::CallFunc::create([self] { self->setLocalZ(0); })));
}

void BlockObj::setColor(const std::string& colour)
{
    m_obj.node->setColor(GameColorMgr::getInstance()->getRGB(colour));
    m_obj.ColorID = colour;
}

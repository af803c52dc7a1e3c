// The book's touches: the rubber band at its ends, the tap on a card, the locked card's bump
// and the collected card's flip into the picture screen.
#include "game/map/CollectScene.h"

#include "engine/action/Actions.h"
#include "engine/render/Sprite.h"
#include "engine/scene/Director.h"
#include "engine/scene/Touch.h"
#include "engine/ui/PageView.h"
#include "game/data/DynamicData.h"
#include "game/data/StringUtil.h"
#include "game/map/PictureUI.h"
#include "game/resources/GameSound.h"
#include "game/ui/UIHelper.h"

#include <cmath>

namespace {

constexpr const char* CARD_BACK = "common_collection_back.png";
constexpr float ORBIT_RADIUS = 0.1f;
constexpr float FIRST_TURN_SECONDS = 0.2f;
constexpr float SECOND_TURN_SECONDS = 0.6f;
constexpr float FLIP_EASE_RATE = 2;
// The card's back shows for the middle half-turn.
constexpr float BACK_SHOWS_AT = 0.1f;
// Counted from the moment the back appears, so the face returns at 0.5 s. The first half-turn is
// edge-on at 0.1 s, and the second, running from 0.2 s to 0.8 s, at 0.5 s; both frame changes
// happen while the card is edge-on.
constexpr float FACE_SHOWS_AFTER = 0.4f;
// The page points and the back button while a card flips.
constexpr float CONTROLS_OUT_SECONDS = 0.2f;
constexpr float CONTROLS_IN_SECONDS = 0.1f;

// Does nothing when card is null or not a sprite.
void showFrame(engine::Node* card, const std::string& frame)
{
    if (auto* sprite = dynamic_cast<engine::Sprite*>(card))
        sprite->setSpriteFrame(frame);
}

} // namespace

// Refusing the touch while m_isCanTouch is off keeps its later moves and its end from arriving. An
// accepted touch counts as a tap until it moves too far.
bool CollectScene::onTouchBegan(engine::Touch* touch, engine::Event* /*event*/)
{
    if (!m_isCanTouch)
        return false;
    m_startPage = m_pageView ? m_pageView->getCurrentPageIndex() : 0;
    m_startX = touch->getLocation().x;
    m_isTap = true;
    return true;
}

void CollectScene::onTouchMoved(engine::Touch* touch, engine::Event* /*event*/)
{
    if (!m_isCanTouch)
        return;
    const float x = touch->getLocation().x;
    // Once lost, the tap does not come back, even if the finger returns to its start. Only
    // sideways movement counts.
    if (std::fabs(m_startX - x) > TAP_DISTANCE)
        m_isTap = false;
    if (!m_pageView)
        return;
    // The ends of the book give way by half the drag.
    const float middle = engine::Director::getInstance().getVisibleSize().width / 2;
    // Dragging 80 to the right on the first page moves the view 40 to the right; the last page
    // does the same to the left.
    if (m_startPage == 0 && x > m_startX)
        m_pageView->setPositionX(middle + (x - m_startX) / 2);
    else if (m_startPage == getPageCount() - 1 && x < m_startX)
        m_pageView->setPositionX(middle - (m_startX - x) / 2);
}

void CollectScene::onTouchEnded(engine::Touch* touch, engine::Event* /*event*/)
{
    // A card still held goes back first, which also turns touches on again, so the tap below can
    // pass the check in doTouchCard.
    if (m_isCardHeld)
        docardMoveReture();
    if (m_isTap) {
        doTouchCard(touch);
        // The flag is tested again when the hold is over, since the end of another touch may have
        // sent the card back by then.
        runAction(engine::Sequence::create(engine::DelayTime::create(BUMP_HOLD), engine::CallFunc::create([this] {
                                               if (m_isCardHeld)
                                                   docardMoveReture();
                                           })));
    }
    // Runs after every touch, pulled or not, and brings the view back to the middle of the screen.
    if (m_pageView) {
        const engine::Size visible = engine::Director::getInstance().getVisibleSize();
        m_pageView->runAction(engine::EaseIn::create(
            engine::MoveTo::create(SPRING_SECONDS, engine::Vec2(visible.width / 2, visible.height / 2)), SPRING_RATE));
    }
}

void CollectScene::onTouchCancelled(engine::Touch* touch, engine::Event* event)
{
    onTouchEnded(touch, event);
}

// Finds the first card under the touch and either flips it, if collected, or bumps it. Touches go
// off before either starts, so a second tap cannot change m_activeCard during the movement.
void CollectScene::doTouchCard(engine::Touch* touch)
{
    if (!m_isCanTouch)
        return;
    int found = -1;
    for (std::size_t i = 0; i < m_pictures.size() && found < 0; ++i) {
        engine::Node* card = m_pictures[i].node;
        if (!card->getParent())
            continue;
        // The bounding box is in the parent's coordinates, so the touch is converted to the
        // parent's space, not the card's.
        if (card->getBoundingBox().containsPoint(card->getParent()->convertToNodeSpace(touch->getLocation())))
            found = static_cast<int>(i);
    }
    if (found < 0)
        return;
    setCanTouch(false);
    m_activeCard = found;
    const int sid = m_pictures[found].node->getTag();
    if (DynamicData::getInstance()->isCollectPicture(sid)) {
        DynamicData::getInstance()->lastCollectSid(sid);
        pictureFlop();
    } else {
        m_isCardHeld = true;
        cardMove(false);
    }
}

void CollectScene::docardMoveReture()
{
    m_isCardHeld = false;
    cardMove(true);
}

// Bumps the active card right and down by a share of its holder's size, or moves it back to the
// holder's centre. With a share of 0.1, a holder of 200 by 300 would give 20 right and 30 down.
void CollectScene::cardMove(bool back)
{
    engine::Node* card = getActiveCard();
    engine::Node* holder = card ? card->getParent() : nullptr;
    if (!back) {
        if (!holder)
            return;
        const engine::Size size = holder->getContentSize();
        card->runAction(
            engine::MoveBy::create(BUMP_SECONDS, engine::Vec2(BUMP_SHARE * size.width, -BUMP_SHARE * size.height)));
        GameSound::getInstance()->playEffect("TID_SOUND_COLLECTION_BOOK");
        return;
    }
    if (holder) {
        // The shadow of the card's own place, whether or not the table has a row for it.
        const Card& place = m_pictures[m_activeCard];
        if (engine::Node* shadow = UIHelper::getChild(this, formatString("Shadow_%d_%d", place.chapt, place.nums)))
            shadow->stopAllActions();
        // Stops a bump that is still running; the absolute target below then restores the place
        // exactly, however far the card had got.
        card->stopAllActions();
        const engine::Size size = holder->getContentSize();
        card->runAction(engine::MoveTo::create(BUMP_SECONDS, engine::Vec2(size.width / 2, size.height / 2)));
    }
    // Done even when the card has no holder, or touches would stay off.
    m_activeCard = -1;
    setCanTouch(true);
}

// The holder turns, moves and grows while the card inside it changes frames on its own timer. The
// holder's position and scale are saved first for doFlopAfter to restore.
void CollectScene::pictureFlop()
{
    engine::Node* card = getActiveCard();
    engine::Node* holder = card ? card->getParent() : nullptr;
    if (!holder)
        return;
    doFlopSound();
    doPointsFade(CONTROLS_OUT_SECONDS, true);
    doBTFade(CONTROLS_OUT_SECONDS, true);
    // A copy, captured by value in the actions below, because they run after this method has
    // returned.
    const CollectCfg row = CollectMgr::getInstance()->getCollectCfg(card->getTag());
    holder->setLocalZOrder(FLIP_Z);
    const float scale = holder->getScale();
    m_holderPosition = holder->getPosition();

    const engine::Size parent = holder->getParent() ? holder->getParent()->getContentSize() : engine::Size();
    // The flipped card ends where the picture screen shows the picture.
    const float rise = PictureUI::pictureRise(m_zoom, card->getContentSize().height);
    auto* turn =
        engine::Sequence::create(engine::OrbitCamera::create(FIRST_TURN_SECONDS, ORBIT_RADIUS, 0, 0, 180, 0, 0),
                                 engine::OrbitCamera::create(SECOND_TURN_SECONDS, ORBIT_RADIUS, 0, 180, 180, 0, 0));
    auto* move = engine::EaseOut::create(
        engine::MoveTo::create(FLIP_SECONDS, engine::Vec2(parent.width / 2, parent.height / 2 + rise)), FLIP_EASE_RATE);
    auto* grow = engine::EaseOut::create(engine::ScaleTo::create(FLIP_SECONDS, m_zoom), FLIP_EASE_RATE);
    // The spawn lasts as long as its longest part, so doFlopAfter runs only when turn, move and
    // growth are all over.
    holder->runAction(engine::Sequence::create(
        engine::Spawn::create(turn, move, grow),
        engine::CallFunc::create([this, row, holder, scale] { doFlopAfter(row, holder, scale); })));
    card->runAction(engine::Sequence::create(
        engine::DelayTime::create(BACK_SHOWS_AT), engine::CallFunc::create([card] { showFrame(card, CARD_BACK); }),
        engine::DelayTime::create(FACE_SHOWS_AFTER),
        engine::CallFunc::create([card, row] { showFrame(card, row.PictureRes); })));
}

// Opens the picture screen, then undoes what pictureFlop did to the holder and the controls.
void CollectScene::doFlopAfter(const CollectCfg& row, engine::Node* holder, float scale)
{
    engine::Node* card = getActiveCard();
    addPictureUI(card ? card->getTag() : row.Sid);
    holder->setPosition(m_holderPosition);
    holder->setScale(scale);
    holder->setLocalZOrder(HOLDER_Z);
    if (card)
        showFrame(card, row.PictureRes);
    doPointsFade(CONTROLS_IN_SECONDS, false);
    doBTFade(CONTROLS_IN_SECONDS, false);
    // Cleared last, because getActiveCard is still needed above.
    m_activeCard = -1;
}

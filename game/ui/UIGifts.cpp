/*
 * Hands out gifts, shows what was given and leads the player to the series' earlier game. The
 * giving functions add the gift to DataMgr at once and return a GiftCode, which setGiftUI turns
 * into an icon; the pop-up only displays and changes no stock. Props are drawn from those
 * isPropUnlock allows, with hearts standing in when there are none. The two link functions both
 * look for the installed app before the remote address.
 */
#include "game/ui/UIHelper.h"

#include "engine/action/Actions.h"
#include "engine/platform/Random.h"
#include "engine/render/Sprite.h"
#include "engine/scene/Node.h"
#include "engine/ui/Text.h"
#include "game/data/DataMgr.h"
#include "game/data/DynamicData.h"
#include "game/data/GameConstants.h"
#include "game/resources/TextMgr.h"
#include "game/services/PackageUtil.h"
#include "game/services/Platform.h"
#include "game/services/ServiceLinks.h"
#include "game/services/Umeng.h"
#include "game/services/UmengConfigMgr.h"
#include "game/ui/Retained.h"
#include "game/ui/TableFormat.h"

#include <iterator>

// The maker's previous game of the series: build settings.
#ifndef VORNAKEL1_PACKAGE
#define VORNAKEL1_PACKAGE "com.quelm.vornakel"
#endif
#ifndef VORNAKEL1_STORE_URL
// Adjacent literals are joined here, so VORNAKEL1_PACKAGE must be a string literal when the build
// sets it too; a build that changes only the package gets a matching link.
#define VORNAKEL1_STORE_URL "market://details?id=" VORNAKEL1_PACKAGE
#endif

namespace {

constexpr int HINTS_UNLOCK_SID = 3;
constexpr int DYE_UNLOCK_SID = 13;
constexpr int FILL_STEP_UNLOCK_SID = 23;
constexpr float PROP_GIFT_CHANCE = 0.3f;
constexpr const char* VORNAKEL1_URL_PARAM = "UM_CFG_DOWNLOAD_VORNAKEL1_URL_CN";

// Indexed by UIHelper::GiftCode, so the order must follow that enum: 0 for hearts up to 3 for the
// fill-step prop.
const char* const GIFT_ICONS[] = {"purchase_physical.png", "purchase_hints.png", "purchase_dyeing.png",
                                  "purchase_fill.png"};

struct PropGift {
    const char* key;
    int code;
};

} // namespace

bool UIHelper::isPropUnlock(const std::string& propKey)
{
    DynamicData* progress = DynamicData::getInstance();
    if (propKey == HINTS_PROP_KEY)
        return progress->isStageUnlock(HINTS_UNLOCK_SID);
    // The other two props ask for an unlocked stage, this one for a completed stage: having merely
    // reached stage 13 is not enough.
    if (propKey == DYE_PROP_KEY)
        return progress->isStageComplete(DYE_UNLOCK_SID);
    if (propKey == FILL_STEP_PROP_KEY)
        return progress->isStageUnlock(FILL_STEP_UNLOCK_SID);
    return false;
}

int UIHelper::doPropGift(int n)
{
    std::vector<PropGift> candidates;
    for (const PropGift& gift : {PropGift{HINTS_PROP_KEY, GIFT_HINTS}, PropGift{DYE_PROP_KEY, GIFT_DYE},
                                 PropGift{FILL_STEP_PROP_KEY, GIFT_FILL_STEP}}) {
        if (isPropUnlock(gift.key))
            candidates.push_back(gift);
    }
    if (candidates.empty()) {
        DataMgr::getInstance()->addHeart(n);
        return GIFT_HEART;
    }
    // The modulo needs a non-empty list, which the return above ensures. With two candidates, a
    // draw of 7 picks index 7 % 2 = 1, the second.
    const PropGift& pick = candidates[engine::Random::getInstance().rand32() % candidates.size()];
    DataMgr::getInstance()->addProp(pick.key, n);
    return pick.code;
}

int UIHelper::doHPGift(int n)
{
    DataMgr::getInstance()->addHeart(n);
    return GIFT_HEART;
}

int UIHelper::hpAndPropGift()
{
    const bool full = DataMgr::getInstance()->isFullHeart();
    const float r = engine::Random::getInstance().randFloat();
    // With hearts not full, a draw of 0.25 gives a prop and 0.5 a heart. doPropGift itself falls
    // back to hearts while no prop is unlocked, so this branch can also return GIFT_HEART, even
    // with full hearts; callers must go by the returned code.
    if (full || r < PROP_GIFT_CHANCE)
        return doPropGift(1);
    DataMgr::getInstance()->addHeart(1);
    return GIFT_HEART;
}

void UIHelper::setGiftUI(engine::Node* popup, int giftCode, int count)
{
    if (!popup)
        return;
    // A code outside the table leaves the layout's own icon in place; the text is still set and
    // the pop-up still removes itself.
    if (giftCode >= 0 && giftCode < static_cast<int>(std::size(GIFT_ICONS))) {
        if (auto* icon = dynamic_cast<engine::Sprite*>(getChild(popup, "GiftSprite")))
            icon->setSpriteFrame(GIFT_ICONS[giftCode]);
    }
    if (auto* text = dynamic_cast<engine::Text*>(getChild(popup, "GiftText")))
        text->setString(formatTableText(TextMgr::VALUE("GIFT_TEXT"), count));
    popup->runAction(
        engine::Sequence::create(engine::DelayTime::create(GIFT_UI_SECONDS), engine::RemoveSelf::create()));
}

void UIHelper::addNoGiftUI(engine::Node* parent, const std::string& text, engine::FiniteTimeAction* action)
{
    if (!parent)
        return;
    engine::Node* toast = createCsbNode("no_gift_ui.csb", "", false);
    if (!toast)
        return;
    parent->addChild(toast, POPUP_Z);
    if (auto* label = dynamic_cast<engine::Text*>(getChild(toast, "GiftText")))
        label->setString(text);
    // The sequence runs on parent, not on the toast, so something else may remove the toast during
    // the wait or during action. The hold keeps the pointer valid until the last step.
    auto heldToast = retainShared(toast);
    parent->runAction(
        engine::Sequence::create(engine::DelayTime::create(GIFT_UI_SECONDS), action,
                                 engine::CallFunc::create([heldToast] { heldToast->removeFromParent(); })));
}

bool UIHelper::isCanDownVornakel1()
{
    if (!UmengConfigMgr::getInstance()->isADEnabled())
        return false;
    // An installed game counts even with no remote address, because gotoVornakel1 then opens the
    // app and needs no link.
    if (PackageUtil::installed(VORNAKEL1_PACKAGE))
        return true;
    // Asks only whether the parameter is set, not what kind of link it is: for a value that is no
    // store link this is still true, and gotoVornakel1 uses the built-in store page instead.
    return ServiceLinks::isSet(__Umeng::getConfigParam(VORNAKEL1_URL_PARAM));
}

void UIHelper::gotoVornakel1()
{
    if (PackageUtil::installed(VORNAKEL1_PACKAGE)) {
        __Platform::openApp(VORNAKEL1_PACKAGE);
        return;
    }
    // A remote value is opened only as a web or store link; anything else gets the store page.
    const std::string url = __Umeng::getConfigParam(VORNAKEL1_URL_PARAM);
    __Platform::openUrl(ServiceLinks::isSet(url) && ServiceLinks::isStoreLink(url) ? url : VORNAKEL1_STORE_URL);
}

/*
 * Gives screens a common opening, button handling and exit: addLayout attaches a layout and plays
 * its entry animation, releasedButton turns a completed press into the button's name, and
 * exitToMap leaves through the exit animation to the map.
 */
#include "game/stage/StageScreen.h"

#include "engine/action/Actions.h"
#include "engine/layout/ActionTimeline.h"
#include "game/map/LoadingUI.h"
#include "game/resources/GameSound.h"
#include "game/ui/BaseLayer.h"
#include "game/ui/UIHelper.h"

void StageScreen::addLayout(engine::Node* screen, const char* layoutFile, engine::Node*& csbNode,
                            engine::ActionTimeline*& timeline)
{
    csbNode = UIHelper::addLayoutNode(screen, layoutFile);
    // The timeline pointer is left untouched in this case, so the caller must have given it a
    // value.
    if (!csbNode)
        return;
    timeline = UIHelper::runPausedTimeline(csbNode, layoutFile);
    if (timeline)
        timeline->play("In", false);
}

void StageScreen::exitToMap(BaseLayer* screen, engine::ActionTimeline* timeline, float seconds)
{
    screen->doUIExit(timeline, engine::CallFunc::create([] {
                         GameSound::getInstance()->playEffect("TID_SOUND_SCENE_CHANGE");
                         LoadingUI::fadeToMap();
                     }),
                     "Out", seconds);
}

std::string StageScreen::releasedButton(BaseLayer* screen, bool canTouch, engine::Ref* sender,
                                        engine::Widget::TouchEventType type)
{
    if (!canTouch)
        return "";
    // Runs for every touch event, not only the release, so it stands before the type test.
    screen->doBTEffect(sender, type, false, BT_SOUND_CLICK);
    if (type != engine::Widget::TouchEventType::ENDED)
        return "";
    return static_cast<engine::Widget*>(sender)->getName();
}

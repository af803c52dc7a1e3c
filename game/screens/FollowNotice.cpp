/*
 * Shows a one-shot notice over a parent node: the layout is loaded and added, its timeline plays
 * once, and the timeline's end event takes the notice away again.
 */
#include "game/screens/FollowNotice.h"

#include "engine/layout/ActionTimeline.h"
#include "engine/layout/LayoutLoader.h"
#include "game/ui/UIHelper.h"

engine::Node* FollowNotice::show(engine::Node* parent)
{
    if (!parent)
        return nullptr;
    engine::Node* notice = UIHelper::addLayoutNode(parent, LAYOUT_FILE, UIHelper::POPUP_Z);
    if (!notice)
        return nullptr;
    UIHelper::setText(notice, "NoweixinText", "NOWEIXIN_TEXT");
    if (engine::ActionTimeline* timeline = engine::LayoutLoader::createTimeline(LAYOUT_FILE)) {
        notice->runAction(timeline);
        // Set before play so that the end event finds it; without a timeline nothing here removes
        // the notice.
        timeline->setFrameEventCallFunc([notice](const std::string& eventName, engine::Node*) {
            if (eventName == END_EVENT)
                notice->removeFromParentAndCleanup(true);
        });
        timeline->play("Run", false);
    }
    return notice;
}

#include "game/screens/FollowNotice.h"

#include "engine/layout/ActionTimeline.h"
#include "engine/layout/LayoutLoader.h"
#include "engine/scene/Director.h"
#include "engine/ui/Text.h"
#include "game/resources/TextMgr.h"
#include "game/ui/UIHelper.h"

engine::Node* FollowNotice::show(engine::Node* parent)
{
    if (!parent)
        return nullptr;
    engine::Node* notice = engine::LayoutLoader::createNode(LAYOUT_FILE);
    if (!notice)
        return nullptr;
    notice->setContentSize(engine::Director::getInstance().getVisibleSize());
    engine::LayoutLoader::doLayout(notice);
    UIHelper::setChildTextsFont(notice);
    if (auto* text = dynamic_cast<engine::Text*>(UIHelper::getChild(notice, "NoweixinText")))
        text->setString(TextMgr::VALUE("NOWEIXIN_TEXT"));
    parent->addChild(notice, UIHelper::POPUP_Z);
    if (engine::ActionTimeline* timeline = engine::LayoutLoader::createTimeline(LAYOUT_FILE)) {
        notice->runAction(timeline);
        timeline->setFrameEventCallFunc([notice](const std::string& eventName, engine::Node*) {
            if (eventName == END_EVENT)
                notice->removeFromParentAndCleanup(true);
        });
        timeline->play("Run", false);
    }
    return notice;
}

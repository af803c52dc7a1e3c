/*
 * Loads layout files into nodes and timelines and sets the timelines going. Nodes come through
 * loadLayout, which sizes them and sets their fonts; timelines either post their event frames to
 * the NotificationCenter or, from runPausedTimeline, leave them to the caller. A failed load is
 * passed up as null. A timeline advances only once it runs as an action on a node, a step
 * createActionTimeline leaves to its caller.
 */
#include "game/ui/UIHelper.h"

#include "engine/layout/ActionTimeline.h"
#include "engine/layout/LayoutLoader.h"
#include "engine/platform/NotificationCenter.h"
#include "engine/scene/Director.h"
#include "engine/scene/Node.h"
#include "game/data/GameConstants.h"
#include "game/ui/LayoutParts.h"

namespace {

// A name given plays that animation; none plays the whole timeline from its start frame.
void playFromStart(engine::ActionTimeline* timeline, const std::string& animationName, bool loop)
{
    const int start = timeline->getData().startFrame;
    // Rewinds before either branch, so a second call on a timeline already set playing starts it
    // over; createCsbNode relies on this.
    timeline->gotoFrameAndPause(start);
    if (animationName.empty())
        timeline->gotoFrameAndPlay(start, loop);
    else
        timeline->play(animationName, loop);
}

engine::Node* loadLayout(const std::string& file)
{
    engine::Node* node = engine::LayoutLoader::createNode(file);
    if (!node) {
        LayoutParts::reportMissing(file, LayoutParts::MISSING_FILE);
        return nullptr;
    }
    // doLayout places the children by the node's content size, so the size has to be set first.
    node->setContentSize(engine::Director::getInstance().getVisibleSize());
    engine::LayoutLoader::doLayout(node);
    UIHelper::setChildTextsFont(node);
    return node;
}

} // namespace

engine::ActionTimeline* UIHelper::createActionTimeline(const std::string& file, const std::string& animationName,
                                                       bool loop)
{
    engine::ActionTimeline* timeline = engine::LayoutLoader::createTimeline(file);
    if (!timeline)
        return nullptr;
    timeline->gotoFrameAndPause(timeline->getData().startFrame);
    // Set before playing starts, so that an event on the first frames already has its receiver.
    postFrameEvents(timeline);
    playFromStart(timeline, animationName, loop);
    return timeline;
}

void UIHelper::postFrameEvents(engine::ActionTimeline* timeline)
{
    timeline->setFrameEventCallFunc([](const std::string& eventName, engine::Node*) {
        // Only the event's name is sent, not the node or the file: observers cannot tell apart two
        // timelines that use the same name.
        engine::NotificationCenter::getInstance().post(NOTIFACATION_TIMELINE_ACTION,
                                                       engine::StringObject::create(eventName));
    });
}

engine::Node* UIHelper::createCsbNode(const std::string& file, const std::string& animationName, bool loop)
{
    engine::Node* node = loadLayout(file);
    if (!node)
        return nullptr;
    // A file without a timeline still gives its node; only the animation is left out.
    if (engine::ActionTimeline* timeline = createActionTimeline(file, animationName, loop)) {
        node->runAction(timeline);
        // createActionTimeline made its start before there was a node to act on. Now that the
        // timeline runs on node, the start is repeated so that it takes effect on the node's
        // children.
        playFromStart(timeline, animationName, loop);
    }
    return node;
}

engine::Node* UIHelper::addLayoutNode(engine::Node* parent, const std::string& file, std::optional<int> z)
{
    engine::Node* node = loadLayout(file);
    if (!node)
        return nullptr;
    // A z of 0 is a value like any other and replaces the node's own z-order; only an absent z
    // keeps it. parent must not be null.
    if (z)
        parent->addChild(node, *z);
    else
        parent->addChild(node);
    return node;
}

engine::ActionTimeline* UIHelper::runActionTimeline(engine::Node* node, const std::string& file,
                                                    const std::string& animationName, bool loop)
{
    engine::ActionTimeline* timeline = node ? createActionTimeline(file, animationName, loop) : nullptr;
    if (timeline)
        node->runAction(timeline);
    return timeline;
}

engine::ActionTimeline* UIHelper::runPausedTimeline(engine::Node* node, const std::string& file)
{
    engine::ActionTimeline* timeline = node ? engine::LayoutLoader::createTimeline(file) : nullptr;
    if (!timeline)
        return nullptr;
    node->runAction(timeline);
    // Comes after runAction so that the timeline already has its node when it goes to the start
    // frame.
    timeline->gotoFrameAndPause(timeline->getData().startFrame);
    return timeline;
}

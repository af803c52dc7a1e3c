/*
 * Plays keyframe tracks and timed events on a target node and its descendants. A goto or play sets
 * the range and position; each step then adds the elapsed frames to m_time, and advance fires the
 * events passed on the way, poses the nodes and handles the end of a pass. Callbacks may change
 * playback while advance is running, so the methods that do so bump m_generation, and advance
 * stops as soon as it differs from the value it started with. The timeline data is shared and
 * read-only, so clones differ just in their playback state.
 */
#include "engine/layout/ActionTimeline.h"

#include "engine/action/Autoreleased.h"
#include "engine/platform/Log.h"
#include "engine/render/Sprite.h"
#include "engine/scene/Node.h"
#include "engine/ui/ImageView.h"

#include <algorithm>
#include <cmath>

namespace engine {
namespace {

// Frame deltas are floats: 1/60 s × 60 may land a hair under a whole frame.
constexpr double kFrameSlack = 1e-4;

// Depth first: a child's whole subtree is searched before its next sibling, so with duplicate
// names the first in that order wins.
Node* findInSubtree(Node* node, const std::string& name)
{
    for (Node* child : node->getChildren()) {
        if (child->getName() == name) {
            return child;
        }
        if (Node* found = findInSubtree(child, name)) {
            return found;
        }
    }
    return nullptr;
}

Node* findTracked(Node* target, const std::string& name)
{
    // An empty name stands for the target itself.
    if (name.empty() || target->getName() == name) {
        return target;
    }
    return findInSubtree(target, name);
}

uint8_t toByte(float value)
{
    // Clamped before the cast, which would wrap: 256 would become 0 instead of 255.
    return static_cast<uint8_t>(std::clamp(std::lround(value), 0L, 255L));
}

} // namespace

ActionTimeline::ActionTimeline(std::shared_ptr<const TimelineData> data) : m_data(std::move(data))
{
    m_startFrame = clampFrame(m_data->startFrame);
    m_endFrame = m_data->duration;
    m_currentFrame = m_startFrame;
    m_time = m_startFrame;
    // The start frame counts as already fired, so a resume without a play does not fire its
    // events.
    m_firedThrough = m_startFrame;
    // -1 matches no key index, so the first pose sets each sprite frame.
    m_appliedKey.assign(m_data->tracks.size(), -1);
}

ActionTimeline* ActionTimeline::create(std::shared_ptr<const TimelineData> data)
{
    if (!data) {
        return nullptr;
    }
    return autoreleased(new ActionTimeline(std::move(data)));
}

ActionTimeline* ActionTimeline::clone() const
{
    return create(m_data);
}

ActionTimeline* ActionTimeline::reverse() const
{
    return nullptr;
}

int ActionTimeline::clampFrame(int frame) const
{
    return std::clamp(frame, 0, m_data->duration);
}

// A range of 10..20 lasts 10 frames and 5..5 lasts 1. With a length of 0, the loop in advance
// would never use up any time.
int ActionTimeline::passLength() const
{
    return std::max(1, m_endFrame - m_startFrame);
}

void ActionTimeline::changed()
{
    ++m_generation;
}

void ActionTimeline::jumped()
{
    changed();
    // Forgetting the applied keys makes the next pose set the sprite frames again, even if
    // something else changed the node's image meanwhile.
    std::fill(m_appliedKey.begin(), m_appliedKey.end(), -1);
    m_poseDirty = true;
}

void ActionTimeline::gotoFrameAndPause(int frame)
{
    jumped();
    m_playing = false;
    m_currentFrame = clampFrame(frame);
    m_time = m_currentFrame;
    // Marks this frame's events as fired, so a later resume starts with those after it. The range
    // and loop flag stay as they were.
    m_firedThrough = m_currentFrame;
}

void ActionTimeline::gotoFrameAndPlay(int frame)
{
    gotoFrameAndPlay(frame, true);
}

void ActionTimeline::gotoFrameAndPlay(int frame, bool loop)
{
    // The given frame becomes the start of the range, so a loop returns to it and not to frame 0.
    gotoFrameAndPlay(frame, m_data->duration, loop);
}

void ActionTimeline::gotoFrameAndPlay(int startFrame, int endFrame, bool loop)
{
    jumped();
    m_startFrame = clampFrame(startFrame);
    // An end before the start gives a one-frame range: 30 to 10 plays 30..30.
    m_endFrame = std::max(m_startFrame, clampFrame(endFrame));
    m_loop = loop;
    m_playing = true;
    m_currentFrame = m_startFrame;
    m_time = m_startFrame;
    // One before the start, so that the start frame's own events fire on the first tick.
    m_firedThrough = m_startFrame - 1;
}

void ActionTimeline::play(const std::string& animationName, bool loop)
{
    const AnimationInfo* info = m_data->findAnimation(animationName);
    if (!info) {
        // An empty name is ignored without a log line.
        if (!animationName.empty()) {
            ENGINE_LOG("layout", "timeline has no animation \"%s\"", animationName.c_str());
        }
        return;
    }
    gotoFrameAndPlay(info->startIndex, info->endIndex, loop);
}

void ActionTimeline::pause()
{
    changed();
    m_playing = false;
}

void ActionTimeline::resume()
{
    changed();
    m_playing = true;
}

bool ActionTimeline::isAnimationInfoExists(const std::string& name) const
{
    return m_data->findAnimation(name) != nullptr;
}

AnimationInfo ActionTimeline::getAnimationInfo(const std::string& name) const
{
    const AnimationInfo* info = m_data->findAnimation(name);
    return info ? *info : AnimationInfo{};
}

void ActionTimeline::startWithTarget(Node* target)
{
    Action::startWithTarget(target);
    // Shows a frame chosen before the timeline had a target, without waiting for the first step.
    if (m_poseDirty) {
        applyPose(m_currentFrame);
    }
}

void ActionTimeline::update(float t)
{
    if (m_target) {
        // Rounds to the nearest frame: t = 0.5 with a duration of 41 shows frame 21.
        // m_currentFrame does not follow.
        applyPose(clampFrame(static_cast<int>(std::lround(t * static_cast<float>(m_data->duration)))));
    }
}

void ActionTimeline::step(float dt)
{
    if (!m_target) {
        return;
    }
    if (!m_playing) {
        if (m_poseDirty) {
            applyPose(m_currentFrame);
        }
        return;
    }
    // At speed 2, a dt of 0.5 s adds 60 frames.
    m_time += static_cast<double>(dt) * FRAMES_PER_SECOND * m_timeSpeed;
    advance();
}

void ActionTimeline::advance()
{
    const unsigned long generation = m_generation;
    const auto& events = m_data->events;
    // One turn per pass, so a long tick can cover several. With a looped range of 10..20 and
    // m_time at 23, the first turn plays up to 20, then m_time drops to 13 and the second turn
    // plays 10..13.
    for (;;) {
        const double passEnd = m_startFrame + passLength();
        const bool passDone = m_time + kFrameSlack >= passEnd;
        const int reached =
            passDone ? m_endFrame : std::min(m_endFrame, static_cast<int>(std::floor(m_time + kFrameSlack)));

        // The first event after the last fired frame. The binary search needs events sorted by
        // frame.
        auto it = std::upper_bound(events.begin(), events.end(), std::max(m_firedThrough, m_startFrame - 1),
                                   [](int frame, const TimelineEvent& e) { return frame < e.frame; });
        for (; it != events.end() && it->frame <= reached; ++it) {
            // Set before the callback runs, so an event that pauses the timeline does not fire
            // again on resume. The pose is applied first as well, so the callback sees the nodes
            // as they are at its frame.
            m_firedThrough = it->frame;
            m_currentFrame = it->frame;
            applyPose(it->frame);
            if (!fireEvent(*it, generation)) {
                return;
            }
        }
        m_firedThrough = std::max(m_firedThrough, reached);
        m_currentFrame = reached;
        applyPose(reached);
        if (!passDone) {
            return;
        }
        if (!m_loop) {
            // Stopped before the callback, so that a play started from inside it is not undone
            // afterwards.
            m_playing = false;
            m_time = m_endFrame;
            fireLastFrame(generation);
            return;
        }
        if (!fireLastFrame(generation)) {
            return;
        }
        // Keeps the time beyond the end for the next pass. Reached only if the callback left
        // playback alone; otherwise this would shift the position it had just set.
        m_time -= passLength();
        m_firedThrough = m_startFrame - 1;
    }
}

bool ActionTimeline::fireEvent(const TimelineEvent& event, unsigned long generation)
{
    if (m_frameEventCallback) {
        // A copy: the callback may replace itself.
        const FrameEventCallback callback = m_frameEventCallback;
        callback(event.name, m_target);
    }
    // The generation is compared first, so m_target is not touched once the playback has changed.
    return generation == m_generation && m_target->isRunning();
}

bool ActionTimeline::fireLastFrame(unsigned long generation)
{
    if (m_lastFrameCallback) {
        const LastFrameCallback callback = m_lastFrameCallback;
        callback();
    }
    return generation == m_generation && m_target->isRunning();
}

void ActionTimeline::applyPose(int frame)
{
    m_poseDirty = false;
    if (!m_target) {
        return;
    }
    for (std::size_t i = 0; i < m_data->tracks.size(); ++i) {
        // Looked up by name at each pose, so nodes may be added or replaced between ticks; a track
        // whose node is absent is skipped.
        if (Node* node = findTracked(m_target, m_data->tracks[i].node)) {
            applyTrack(i, node, frame);
        }
    }
}

void ActionTimeline::applyTrack(std::size_t index, Node* node, int frame)
{
    const Track& track = m_data->tracks[index];
    // Without keys there is no value to show, and the key lookup for sprite frames would index an
    // empty list.
    if (track.keys.empty()) {
        return;
    }
    float v[3] = {0, 0, 0};
    // Properties with a single value use v[0] alone.
    track.valueAt(frame, v);
    switch (track.property) {
    case TrackProperty::Position:
        node->setPosition(v[0], v[1]);
        break;
    case TrackProperty::Scale:
        node->setScale(v[0], v[1]);
        break;
    case TrackProperty::Rotation:
        node->setRotation(v[0]);
        break;
    case TrackProperty::Opacity:
        node->setOpacity(toByte(v[0]));
        break;
    case TrackProperty::Color:
        node->setColor(Color3B(toByte(v[0]), toByte(v[1]), toByte(v[2])));
        break;
    case TrackProperty::Visible:
        node->setVisible(v[0] != 0);
        break;
    case TrackProperty::SpriteFrame: {
        const long key = static_cast<long>(track.keyIndexAt(frame));
        // Still on the same key: the image is not set again on each tick.
        if (m_appliedKey[index] == key) {
            break;
        }
        m_appliedKey[index] = key;
        const std::string& name = track.keys[static_cast<std::size_t>(key)].text;
        if (auto* sprite = dynamic_cast<Sprite*>(node)) {
            sprite->setSpriteFrame(name);
        } else if (auto* image = dynamic_cast<ImageView*>(node)) {
            image->loadTexture(name, TextureResType::PLIST);
        }
        break;
    }
    }
}

} // namespace engine

#pragma once

#include "engine/layout/TimelineData.h"
#include "engine/scene/Action.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace engine {

// The timeline of a layout file, played as an action on the node the layout was built into
// (so it lives and ends with that node; it never finishes by itself). Frames tick at 60 per
// second times the time speed.
//
// A pass plays frames start..end of the range. Every event frame of the range fires once per
// pass when playback reaches it, also when one tick spans several frames and on every loop;
// a jump (gotoFrameAndPause) fires nothing. The range's start frame fires on the first tick
// after a play. Poses are applied to the tracked nodes on the ticks the action manager runs,
// so a pose chosen before the timeline runs shows on its first tick.
class ActionTimeline : public Action {
public:
    static constexpr float FRAMES_PER_SECOND = TimelineData::FRAMES_PER_SECOND;

    // The event's name and the node the timeline runs on.
    using FrameEventCallback = std::function<void(const std::string& eventName, Node* node)>;
    // Called each time a pass reaches the range's end frame.
    using LastFrameCallback = std::function<void()>;

    // Autoreleased; starts paused at the data's start frame with no range played yet.
    static ActionTimeline* create(std::shared_ptr<const TimelineData> data);

    // The same timeline data, fresh state, no callbacks.
    ActionTimeline* clone() const override;
    // Timelines do not reverse: null.
    ActionTimeline* reverse() const override;
    void startWithTarget(Node* target) override;
    void step(float dt) override;
    // Shows the pose at t × duration (no events, playing state untouched).
    void update(float t) override;
    bool isDone() const override { return false; }

    // Frames are clamped into 0..duration.
    void gotoFrameAndPause(int frame);
    // From frame to the last frame, looped.
    void gotoFrameAndPlay(int frame);
    void gotoFrameAndPlay(int frame, bool loop);
    void gotoFrameAndPlay(int startFrame, int endFrame, bool loop);
    // Plays the named animation's range; a name the timeline lacks does nothing.
    void play(const std::string& animationName, bool loop);
    void pause();
    void resume();
    bool isPlaying() const { return m_playing; }

    void setTimeSpeed(float speed) { m_timeSpeed = speed; }
    float getTimeSpeed() const { return m_timeSpeed; }

    int getCurrentFrame() const { return m_currentFrame; }
    // The range last played (initially the data's start frame to the last frame).
    int getStartFrame() const { return m_startFrame; }
    int getEndFrame() const { return m_endFrame; }
    // The last frame index of the timeline.
    int getDuration() const { return m_data->duration; }

    bool isAnimationInfoExists(const std::string& name) const;
    // An info with an empty name and frames 0..0 when the timeline lacks the name.
    AnimationInfo getAnimationInfo(const std::string& name) const;
    const TimelineData& getData() const { return *m_data; }

    void setFrameEventCallFunc(FrameEventCallback callback) { m_frameEventCallback = std::move(callback); }
    void clearFrameEventCallFunc() { m_frameEventCallback = nullptr; }
    void setLastFrameCallFunc(LastFrameCallback callback) { m_lastFrameCallback = std::move(callback); }
    void clearLastFrameCallFunc() { m_lastFrameCallback = nullptr; }

private:
    explicit ActionTimeline(std::shared_ptr<const TimelineData> data);

    int clampFrame(int frame) const;
    // Frames of playback time one pass lasts (at least one, so a one-frame range still ends).
    int passLength() const;
    // Plays forward from m_time; stops early when a callback changes the playback.
    void advance();
    // False when a callback changed the playback or took the target out of the running scene.
    bool fireEvent(const TimelineEvent& event, unsigned long generation);
    bool fireLastFrame(unsigned long generation);
    void applyPose(int frame);
    void applyTrack(std::size_t index, Node* node, int frame);
    void changed();
    // A goto or a play: the pose is shown afresh on the next tick.
    void jumped();

    std::shared_ptr<const TimelineData> m_data;
    double m_time = 0; // playback position in frames
    int m_currentFrame = 0;
    int m_startFrame = 0;
    int m_endFrame = 0;
    // Last frame whose events fired in this pass.
    int m_firedThrough = -1;
    bool m_playing = false;
    bool m_loop = false;
    bool m_poseDirty = false;
    float m_timeSpeed = 1;
    // Bumped by every goto, play, pause and resume, so a callback's change is seen.
    unsigned long m_generation = 0;
    // Per track: the key last applied (sprite frames are set only when the key changes).
    std::vector<long> m_appliedKey;
    FrameEventCallback m_frameEventCallback;
    LastFrameCallback m_lastFrameCallback;
};

} // namespace engine

#pragma once

#include <string>
#include <vector>

namespace engine {

// A named range of frames of a timeline.
struct AnimationInfo {
    std::string name;
    int startIndex = 0;
    int endIndex = 0;
};

// A frame that reports an event name when playback passes it.
struct TimelineEvent {
    int frame = 0;
    std::string name;
};

enum class TrackProperty { Position, Scale, Rotation, Opacity, Color, Visible, SpriteFrame };

// One key of a track. Numbers live in value (position and scale use [0..1], colour [0..2],
// the others [0]); a sprite-frame key holds its frame name in text.
struct Keyframe {
    int frame = 0;
    float value[3] = {0, 0, 0};
    std::string text;
};

// The keys of one property of one node, sorted by frame. The node is found by name in the
// timeline's target (the target itself, then its descendants in pre-order); an empty name is
// the target.
struct Track {
    std::string node;
    TrackProperty property = TrackProperty::Position;
    std::vector<Keyframe> keys;

    // Numbers are interpolated linearly between keys and held before the first and after the
    // last; visible and sprite frame hold each key's value until the next.
    // Index of the key that holds at frame (the last key at or before it, else the first).
    std::size_t keyIndexAt(int frame) const;
    void valueAt(int frame, float out[3]) const;
};

// What a layout file says about its timeline; shared, read-only, by every timeline made
// from the file.
struct TimelineData {
    static constexpr float FRAMES_PER_SECOND = 60;

    // Last frame index: the timeline covers frames 0..duration.
    int duration = 0;
    int startFrame = 0;
    std::vector<AnimationInfo> animations;
    // Sorted by frame; events of one frame keep the file's order.
    std::vector<TimelineEvent> events;
    std::vector<Track> tracks;

    const AnimationInfo* findAnimation(const std::string& name) const;
};

} // namespace engine

#include "engine/layout/TimelineParser.h"

#include "engine/layout/FieldReader.h"
#include "engine/platform/Log.h"

#include <algorithm>
#include <utility>

namespace engine {
namespace {

const std::pair<const char*, TrackProperty> kProperties[] = {
    {"position", TrackProperty::Position}, {"scale", TrackProperty::Scale}, {"rotation", TrackProperty::Rotation},
    {"opacity", TrackProperty::Opacity},   {"color", TrackProperty::Color}, {"visible", TrackProperty::Visible},
    {"frame", TrackProperty::SpriteFrame},
};

// A missing member is reported here, while one that is present but does not read as an integer
// just returns false. Every false makes the caller drop the entry.
bool readFrame(const FieldReader& entry, const char* key, int& frame)
{
    if (!entry.integer(key, frame)) {
        if (!entry.has(key)) {
            entry.complain(key, "present");
        }
        return false;
    }
    if (frame < 0) {
        entry.complain(key, "a frame index of 0 or more");
        return false;
    }
    return true;
}

// Fills only the parts of out that the property uses; the others keep their defaults. On false the
// key must be thrown away.
bool readKeyValue(const FieldReader& key, TrackProperty property, Keyframe& out)
{
    if (!key.has("value")) {
        key.complain("value", "present");
        return false;
    }
    switch (property) {
    case TrackProperty::Position: {
        Vec2 v;
        if (!key.pair("value", v)) {
            return false;
        }
        out.value[0] = v.x;
        out.value[1] = v.y;
        return true;
    }
    case TrackProperty::Scale: {
        Vec2 v;
        if (!key.pair("value", v, true)) {
            return false;
        }
        out.value[0] = v.x;
        out.value[1] = v.y;
        return true;
    }
    case TrackProperty::Rotation:
        return key.number("value", out.value[0]);
    case TrackProperty::Opacity: {
        uint8_t v = 0;
        if (!key.byte("value", v)) {
            return false;
        }
        // Kept as a float from 0 to 255, so that valueAt can blend it like any other number.
        out.value[0] = v;
        return true;
    }
    case TrackProperty::Color: {
        Color3B c;
        if (!key.color("value", c)) {
            return false;
        }
        out.value[0] = c.r;
        out.value[1] = c.g;
        out.value[2] = c.b;
        return true;
    }
    case TrackProperty::Visible: {
        bool v = false;
        if (!key.boolean("value", v)) {
            return false;
        }
        out.value[0] = v ? 1.0f : 0.0f;
        return true;
    }
    case TrackProperty::SpriteFrame:
        return key.string("value", out.text);
    }
    return false;
}

// The member as an array; an empty one when it is missing or (logged) of another type.
const Json::Value& arrayOf(const FieldReader& reader, const char* key)
{
    // Static because the function returns a reference, which has to outlive the call.
    static const Json::Value empty(Json::arrayValue);
    const Json::Value& value = reader.get(key);
    if (value.isArray()) {
        return value;
    }
    if (reader.has(key)) {
        reader.complain(key, "an array");
    }
    return empty;
}

void readTrack(const Json::Value& json, const std::string& file, TimelineData& data, int& lastFrame)
{
    const FieldReader track(json, file);
    Track out;
    std::string property;
    // The property is needed before any key is read, as it decides what form each "value" must
    // have.
    if (!json.isObject() || !track.string("property", property)) {
        ENGINE_LOG("layout", "%s: a track needs an object with a \"property\"; skipped", file.c_str());
        return;
    }
    const auto* known = std::find_if(std::begin(kProperties), std::end(kProperties),
                                     [&](const auto& entry) { return property == entry.first; });
    if (known == std::end(kProperties)) {
        ENGINE_LOG("layout", "%s: unknown track property \"%s\"; skipped", file.c_str(), property.c_str());
        return;
    }
    out.property = known->second;
    track.string("node", out.node);
    for (const Json::Value& keyJson : arrayOf(track, "keys")) {
        const FieldReader key(keyJson, file);
        Keyframe keyframe;
        // A broken key is left out on its own; the track lives on with its other keys. The frame
        // counts towards lastFrame only once the value has been read as well.
        if (keyJson.isObject() && readFrame(key, "frame", keyframe.frame) &&
            readKeyValue(key, out.property, keyframe)) {
            lastFrame = std::max(lastFrame, keyframe.frame);
            out.keys.push_back(std::move(keyframe));
        }
    }
    // Stable, so keys on the same frame keep the file's order. keyIndexAt picks the last of them,
    // which means the later one in the file wins.
    std::stable_sort(out.keys.begin(), out.keys.end(),
                     [](const Keyframe& a, const Keyframe& b) { return a.frame < b.frame; });
    // A track left without keys has no value to give, so it is not stored.
    if (!out.keys.empty()) {
        data.tracks.push_back(std::move(out));
    }
}

} // namespace

TimelineData parseTimeline(const Json::Value& timeline, const std::string& file)
{
    TimelineData data;
    if (timeline.isNull()) {
        return data;
    }
    if (!timeline.isObject()) {
        ENGINE_LOG("layout", "%s: \"timeline\" should be an object; ignored", file.c_str());
        return data;
    }
    const FieldReader reader(timeline, file);
    int lastFrame = 0;

    for (const Json::Value& json : arrayOf(reader, "animations")) {
        const FieldReader entry(json, file);
        AnimationInfo info;
        if (json.isObject() && entry.string("name", info.name) && readFrame(entry, "start", info.startIndex) &&
            readFrame(entry, "end", info.endIndex)) {
            // A reversed range is turned round: start 30 and end 10 become 10 to 30. This must
            // come before lastFrame is raised, which looks at endIndex alone.
            if (info.endIndex < info.startIndex) {
                std::swap(info.startIndex, info.endIndex);
            }
            lastFrame = std::max(lastFrame, info.endIndex);
            data.animations.push_back(std::move(info));
        } else {
            ENGINE_LOG("layout", "%s: an animation needs a name, start and end; skipped", file.c_str());
        }
    }

    for (const Json::Value& json : arrayOf(reader, "events")) {
        const FieldReader entry(json, file);
        TimelineEvent event;
        if (json.isObject() && readFrame(entry, "frame", event.frame) && entry.string("name", event.name)) {
            lastFrame = std::max(lastFrame, event.frame);
            data.events.push_back(std::move(event));
        } else {
            ENGINE_LOG("layout", "%s: an event needs a frame and a name; skipped", file.c_str());
        }
    }
    // Sorted only after all events are in, and stable so that events sharing a frame stay in file
    // order.
    std::stable_sort(data.events.begin(), data.events.end(),
                     [](const TimelineEvent& a, const TimelineEvent& b) { return a.frame < b.frame; });

    for (const Json::Value& json : arrayOf(reader, "tracks")) {
        readTrack(json, file, data, lastFrame);
    }

    // The highest frame in use is the default and the lower bound. If the entries reach frame 40,
    // a "duration" of 60 is taken, while 30 is logged and 40 stays.
    data.duration = lastFrame;
    int duration = 0;
    if (reader.integer("duration", duration)) {
        if (duration < lastFrame) {
            ENGINE_LOG("layout", "%s: duration %d is shorter than frame %d it uses; using %d", file.c_str(), duration,
                       lastFrame, lastFrame);
        } else {
            data.duration = duration;
        }
    }
    reader.integer("startFrame", data.startFrame);
    // Needs the final duration, so it comes last: with duration 60, a start of 90 becomes 60 and a
    // start of -5 becomes 0. The bounds are in order because readFrame refuses negative frames and
    // lastFrame starts at 0.
    data.startFrame = std::clamp(data.startFrame, 0, data.duration);
    return data;
}

} // namespace engine

#include "engine/layout/TimelineData.h"

#include <algorithm>

namespace engine {

std::size_t Track::keyIndexAt(int frame) const
{
    const auto after =
        std::upper_bound(keys.begin(), keys.end(), frame, [](int f, const Keyframe& key) { return f < key.frame; });
    return after == keys.begin() ? 0 : static_cast<std::size_t>(after - keys.begin()) - 1;
}

void Track::valueAt(int frame, float out[3]) const
{
    if (keys.empty()) {
        return;
    }
    const std::size_t index = keyIndexAt(frame);
    const Keyframe& key = keys[index];
    const bool interpolated = property != TrackProperty::Visible && property != TrackProperty::SpriteFrame;
    if (!interpolated || index + 1 == keys.size() || frame <= key.frame) {
        std::copy(key.value, key.value + 3, out);
        return;
    }
    const Keyframe& next = keys[index + 1];
    // The divisor is above zero, since next lies past frame and frame past key.
    const float t = static_cast<float>(frame - key.frame) / static_cast<float>(next.frame - key.frame);
    for (int i = 0; i < 3; ++i) {
        out[i] = key.value[i] + (next.value[i] - key.value[i]) * t;
    }
}

const AnimationInfo* TimelineData::findAnimation(const std::string& name) const
{
    for (const AnimationInfo& info : animations) {
        if (info.name == name) {
            return &info;
        }
    }
    return nullptr;
}

} // namespace engine

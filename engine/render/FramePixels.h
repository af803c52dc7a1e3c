#pragma once

#include "engine/render/PixelView.h"

namespace engine {

class SpriteFrame;

// The whole pixels of a frame's rect that lie inside its texture (empty for none).
PixelView framePixels(const SpriteFrame* frame);
// The runs of framePixels(frame) (worked out once per texture rectangle); null for none.
const AlphaRuns* frameRuns(const SpriteFrame* frame);

} // namespace engine

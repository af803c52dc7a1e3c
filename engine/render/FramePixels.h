#pragma once

#include "engine/render/PixelView.h"

namespace engine {

class SpriteFrame;

// The whole pixels of a frame's rect that lie inside its texture (empty for none).
PixelView framePixels(const SpriteFrame* frame);

} // namespace engine

#pragma once

#include "engine/render/PixelView.h"

namespace engine {

class SpriteFrame;

// The whole pixels of a frame's rect that lie inside its texture (empty for none).
PixelView framePixels(const SpriteFrame* frame);
// Whether every pixel of framePixels(frame) has alpha 255 (known once per texture rectangle).
bool isFrameOpaque(const SpriteFrame* frame);

} // namespace engine

#pragma once

#include "engine/core/Math.h"
#include "engine/render/TransformedCopy.h"
#include "engine/ui/Widget.h"

#include <cstdint>
#include <string>

namespace engine {

class Renderer;
class SpriteFrame;

// The frame of a widget picture: the whole texture of a file, or a sprite frame by name.
// Null (logged) when the picture is missing; an empty name is no picture and is not logged.
SpriteFrame* loadPictureFrame(const std::string& name, TextureResType type);

// Draws frame over `area` (node space of world). Stretched, a trimmed frame keeps its place
// inside the untrimmed picture. As a nine-slice, capInsets is the middle rectangle in the
// frame's pixels (origin at its top-left; an empty one takes the middle third each way):
// corners keep their pixel size, edges stretch along their length and the middle both ways;
// corners wider or taller than the area shrink to fit it.
// With a cache, a scaled or turned picture is resampled once for a transform that comes again.
struct PictureCache {
    // The stretched picture uses the first; a nine-slice one slice each.
    TransformedCopy pieces[9];
};
void drawPicture(Renderer& renderer, const AffineTransform& world, const SpriteFrame* frame, const Rect& area,
                 bool scale9, const Rect& capInsets, const Color3B& tint, uint8_t opacity,
                 PictureCache* cache = nullptr);

} // namespace engine

#pragma once

namespace engine {
class Node;
class Sprite;
} // namespace engine

// The promoted app's icon of the pause and fail screens, clipped by the layout's mask shape.
class PromotionIcon {
public:
    // Puts the icon named "iconSprite", scaled to cover mask, in a clipping node beside mask
    // whose stencil is mask's own picture at mask's place. Null when the icon file cannot be
    // read or mask has no parent.
    static engine::Sprite* addBeside(engine::Sprite* mask);
};

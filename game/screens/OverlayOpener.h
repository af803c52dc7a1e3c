#pragma once

#include "game/ui/SceneKind.h"

namespace engine {
class Node;
}
class SelectLayer;
class Stage;

// The screen an overlay was opened over, kept by its kind without owning it: a stage (3) or the
// map layer (2). The opener dimmed and locked itself before adding the overlay; giveBack undoes
// that when the overlay closes.
struct OverlayOpener {
    static constexpr float FADE_IN_SECONDS = 0.3f;

    // A type-safe cast by kind: an opener of another type, or any other kind, keeps none.
    static OverlayOpener of(engine::Node* opener, int kind);

    // A stage fades back in (its display plays "In") and takes touches again; the map fades
    // back in, its bar plays "In" and the map takes touches again. Nothing for no opener.
    void giveBack() const;

    int kind = SCENE_KIND_NONE;
    Stage* stage = nullptr;
    SelectLayer* map = nullptr;
};

#pragma once

#include "game/ui/BaseLayer.h"

namespace engine {
class Node;
}
class SelectLayer;

// Placeholder of the hub-app download prompt until it is built: the gate is the prompt's own
// (the remote switch, and only on every fifth map entry); a prompt that passes it shows Back
// only and closes the way the prompt does: the map faded back in over 0.5 s, the bar's "In",
// the prompt removed.
class DownQuelmAppUI : public BaseLayer {
public:
    // False, with nothing added, when the prompt is not due; otherwise adds one to parent at
    // z-order 10000.
    static bool show(engine::Node* parent);

    void onEnter() override;
    void doExitLayer();

    SelectLayer* getSelectLayer() const { return m_selectLayer; }

protected:
    DownQuelmAppUI() = default;

private:
    SelectLayer* m_selectLayer = nullptr;
    bool m_isCanTouch = false;
};

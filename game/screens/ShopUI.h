#pragma once

#include "game/ui/BaseLayer.h"

namespace engine {
class Node;
}
class Stage;

// Placeholder of the shop until it is built: it remembers how it was opened (over a stage, or
// standalone), shows nothing, and gives a stage opener back when closed.
class ShopUI : public BaseLayer {
public:
    static constexpr int NO_OPENER = -100;

    ShopUI() = default;

    // The standalone shop.
    static ShopUI* create();
    virtual bool init();
    // Over a stage (kind 3); any other opener or kind keeps no opener.
    bool init(engine::Node* opener, int kind);
    // A stage opener gets its music, its fade-in and its touch back; the shop goes.
    void doBack();

    int getKind() const { return m_kind; }
    bool isStandalone() const { return m_isStandalone; }
    Stage* getStage() const { return m_stage; }

private:
    int m_kind = NO_OPENER;
    bool m_isStandalone = false;
    Stage* m_stage = nullptr;
};

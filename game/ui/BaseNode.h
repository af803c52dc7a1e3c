#pragma once

#include "engine/scene/Node.h"
#include "game/ui/BaseUI.h"

// The base of a screen that is a plain node rather than a layer. No data, no code of its own.
class BaseNode : public BaseUI, public engine::Node {
protected:
    BaseNode() = default;
};

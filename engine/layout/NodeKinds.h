#pragma once

#include "engine/core/Math.h"

#include <string>

namespace engine {

class FieldReader;
class Node;

// A node kind of the layout format. create makes a new (autoreleased) node with the kind's
// own settings; a missing picture or particle file is logged and leaves an empty node of the
// kind (a plain node for a particle), so the tree keeps its names. The optional hooks:
// finish runs after the shared settings, before the children are built; adopt takes a child
// in (false, logged, when the kind cannot hold it; without the hook it is added at its z);
// complete runs once the children are in.
struct NodeKind {
    Node* (*create)(const FieldReader& json);
    void (*finish)(const FieldReader& json, Node* node) = nullptr;
    bool (*adopt)(Node* parent, Node* child, int z) = nullptr;
    void (*complete)(Node* node) = nullptr;
};

// Null for a kind the format does not know.
const NodeKind* findNodeKind(const std::string& kind);

// A layout "size": the text area of a text, the content size of anything else.
void setLayoutSize(Node* node, const Size& size);
Size layoutSize(const Node* node);

// The widget switches ("touchEnabled", "enabled", "bright", "swallowTouches"), for widgets.
void applyWidgetFlags(const FieldReader& json, Node* node);

} // namespace engine

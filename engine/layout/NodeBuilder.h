#pragma once

#include "engine/layout/LayoutFile.h"

#include <json/value.h>

#include <string>
#include <vector>

namespace engine {

class FieldReader;
class LayoutRoot;
class Node;
struct NodeKind;

// Builds the node tree of a layout file (FORMAT.md), nested layout files included.
class NodeBuilder {
public:
    explicit NodeBuilder(LayoutFileCache& cache) : m_cache(cache) {}

    // The tree of name as a new (autoreleased) layout root; null when the file cannot be read
    // or has no node tree.
    LayoutRoot* buildFile(const std::string& name);

private:
    // Builds file's tree into a new root; entry, when given, is the nested-file node of an
    // outer layout whose settings override the root's own (placed in parent, whose kind
    // takes it in, and its relative placement kept by owner).
    LayoutRoot* buildRoot(const LayoutFile& file, const Json::Value* entry, Node* parent, const NodeKind* parentKind,
                          LayoutRoot* owner);
    // Builds one node description under parent; null, logged, when it is left out.
    Node* buildChild(const Json::Value& json, const std::string& file, Node* parent, const NodeKind* parentKind,
                     LayoutRoot* owner);
    // kind is the node's kind (null for a file's root).
    void buildChildren(const FieldReader& json, Node* node, const NodeKind* kind, LayoutRoot* owner);
    // The settings every kind shares; relative ones are resolved against the node's parent
    // and kept by owner (an owner-less root ignores them, logged).
    void applyCommon(const FieldReader& json, Node* node, LayoutRoot* owner);

    LayoutFileCache& m_cache;
    // Full paths of the files being built, outermost first: a file that nests itself is cut.
    std::vector<std::string> m_building;
};

} // namespace engine

/*
 * Builds a node tree from a parsed layout by recursion: buildFile starts a root, buildChildren
 * hands each child to buildChild, and a child of kind "File" goes back to buildRoot with the outer
 * entry's settings laid over the inner file's. A child is attached to its parent before its shared
 * settings are applied, because fractions are measured against that parent. Relative placements
 * are kept by the root of the file that describes the node, and those of a nested root by the
 * outer file's root.
 */
#include "engine/layout/NodeBuilder.h"

#include "engine/layout/FieldReader.h"
#include "engine/layout/LayoutRoot.h"
#include "engine/layout/NodeKinds.h"
#include "engine/platform/Log.h"
#include "engine/texture/SpriteFrameCache.h"

#include <algorithm>

namespace engine {
namespace {

// Caught in buildChild before the kind table is asked, since it stands for a whole file and not
// for one node type.
const char* const kNested = "File";

// Returns false when the parent's kind refuses the node. A file's root has no kind, so its
// children take the plain addChild path.
bool attach(Node* node, const FieldReader& json, Node* parent, const NodeKind* parentKind)
{
    int z = 0;
    json.integer("z", z);
    if (parentKind && parentKind->adopt) {
        return parentKind->adopt(parent, node, z);
    }
    parent->addChild(node, z);
    return true;
}

// Without a parent a fraction of it means nothing: such a length pair is dropped.
bool dropRelative(const FieldReader& json, const char* key, bool present, const Length& a, const Length& b)
{
    // One relative axis drops the whole pair: ["50%", 20] loses the 20 as well.
    if (present && (a.percent || b.percent)) {
        json.complain(key, "in points on a layout's root");
        return false;
    }
    return present;
}

} // namespace

LayoutRoot* NodeBuilder::buildFile(const std::string& name)
{
    // Held until the build is over, because buildRoot and the readers below it keep references
    // into the file.
    const std::shared_ptr<const LayoutFile> file = m_cache.load(name);
    if (!file) {
        return nullptr;
    }
    if (!file->node.isObject()) {
        ENGINE_LOG("layout", "%s has no node tree", file->path.c_str());
        return nullptr;
    }
    return buildRoot(*file, nullptr, nullptr, nullptr, nullptr);
}

LayoutRoot* NodeBuilder::buildRoot(const LayoutFile& file, const Json::Value* entry, Node* parent,
                                   const NodeKind* parentKind, LayoutRoot* owner)
{
    // If A nests B and B nests A, m_building is [A, B] when A comes up again, and that inner A is
    // refused. Only files still being built count, so one file may appear several times side by
    // side.
    if (std::find(m_building.begin(), m_building.end(), file.path) != m_building.end()) {
        ENGINE_LOG("layout", "%s nests itself; the inner copy is left out", file.path.c_str());
        return nullptr;
    }
    m_building.push_back(file.path);
    // The frames must be in before the pictures that name them are set.
    for (const std::string& sheet : file.sheets) {
        SpriteFrameCache::getInstance().addSpriteFramesWithFile(sheet);
    }

    // The nesting node's settings override the file root's own.
    Json::Value settings = file.node;
    if (entry) {
        for (const std::string& key : entry->getMemberNames()) {
            // These describe the nesting entry itself. Copying "kind" would make the root check
            // below complain about "File", and the children are the inner file's own.
            if (key != "kind" && key != "file" && key != "children") {
                settings[key] = (*entry)[key];
            }
        }
    }
    // FieldReader stores references, so settings must outlive json.
    const FieldReader json(settings, file.path);
    std::string kind = "Node";
    if (json.string("kind", kind) && kind != "Node") {
        ENGINE_LOG("layout", "%s: the root is a plain node, not a \"%s\"", file.path.c_str(), kind.c_str());
    }
    LayoutRoot* root = LayoutRoot::create();
    // With no parent there is nothing to attach to, and the caller receives a free-standing tree.
    // When the parent's kind refuses the root, its children are not built at all.
    if (!parent || attach(root, json, parent, parentKind)) {
        applyCommon(json, root, owner);
        // Read from file.node, not from the merged settings. The new root is passed as owner, so
        // it keeps the relative placements of its own file's nodes.
        buildChildren(FieldReader(file.node, file.path), root, nullptr, root);
    } else {
        root = nullptr;
    }
    // Reached whether or not the root was attached, which lets a later sibling nest the same file.
    m_building.pop_back();
    return root;
}

// The order is fixed: create, attach, shared settings, finish, children, complete. finish can
// count on the node's size, the children on their parent's size, and complete on finished
// children.
Node* NodeBuilder::buildChild(const Json::Value& json, const std::string& file, Node* parent,
                              const NodeKind* parentKind, LayoutRoot* owner)
{
    const FieldReader reader(json, file);
    if (!json.isObject()) {
        ENGINE_LOG("layout", "%s: a child should be an object; skipped", file.c_str());
        return nullptr;
    }
    // Stays "Node" when the member is missing or is not a string.
    std::string kind = "Node";
    reader.string("kind", kind);
    if (kind == kNested) {
        std::string nested;
        if (!reader.string("file", nested)) {
            ENGINE_LOG("layout", "%s: a nested layout needs a \"file\"; skipped", file.c_str());
            return nullptr;
        }
        const std::shared_ptr<const LayoutFile> inner = m_cache.load(nested);
        if (!inner || !inner->node.isObject()) {
            ENGINE_LOG("layout", "%s: nested layout \"%s\" has no node tree; skipped", file.c_str(), nested.c_str());
            return nullptr;
        }
        // owner is still the outer file's root here: the nested root's own placement depends on
        // the outer layout.
        return buildRoot(*inner, &json, parent, parentKind, owner);
    }
    const NodeKind* type = findNodeKind(kind);
    if (!type) {
        ENGINE_LOG("layout", "%s: unknown node kind \"%s\"; skipped", file.c_str(), kind.c_str());
        return nullptr;
    }
    Node* node = type->create(reader);
    // There is no null check on node, so a kind's create function must return one even when its
    // picture or file fails to load.
    if (!attach(node, reader, parent, parentKind)) {
        return nullptr;
    }
    applyCommon(reader, node, owner);
    if (type->finish) {
        type->finish(reader, node);
    }
    // type goes along as the parent's kind, so its adopt function decides how each child is taken
    // in.
    buildChildren(reader, node, type, owner);
    if (type->complete) {
        type->complete(node);
    }
    return node;
}

void NodeBuilder::buildChildren(const FieldReader& json, Node* node, const NodeKind* kind, LayoutRoot* owner)
{
    const Json::Value& children = json.get("children");
    // A missing or null "children" simply means a leaf; another wrong type is logged.
    if (children.isNull()) {
        return;
    }
    if (!children.isArray()) {
        json.complain("children", "an array");
        return;
    }
    for (const Json::Value& child : children) {
        // The result is not needed: a child that is left out is logged where that happens, and its
        // siblings are still built.
        buildChild(child, json.file(), node, kind, owner);
    }
}

void NodeBuilder::applyCommon(const FieldReader& json, Node* node, LayoutRoot* owner)
{
    std::string name;
    if (json.string("name", name)) {
        node->setName(name);
    }
    int tag = 0;
    if (json.integer("tag", tag)) {
        node->setTag(tag);
    }
    // Shared by several reads below. It is used only after a read has returned true, so a value
    // left from an earlier setting is not applied by mistake.
    Vec2 pair;
    if (json.pair("anchor", pair)) {
        node->setAnchorPoint(pair);
    }

    PercentPlacement placement;
    placement.hasSize = json.lengths("size", placement.width, placement.height);
    placement.hasPosition = json.lengths("position", placement.x, placement.y);
    // Taken from the node, since attaching may have gone through a kind's adopt function.
    Node* parent = node->getParent();
    if (!parent) {
        placement.hasSize = dropRelative(json, "size", placement.hasSize, placement.width, placement.height);
        placement.hasPosition = dropRelative(json, "position", placement.hasPosition, placement.x, placement.y);
    }
    // A zero parent size does no harm without a parent: the fractions were dropped above, and
    // points ignore it.
    placement.applyTo(node, parent ? parent->getContentSize() : Size::ZERO);
    // A placement purely in points is not kept, as a change of the parent's size would not alter
    // it.
    if (owner && placement.isRelative()) {
        owner->addPlacement(node, placement);
    }

    // A single number scales both axes: 2 gives (2, 2).
    if (json.pair("scale", pair, true)) {
        node->setScale(pair.x, pair.y);
    }
    float rotation = 0;
    if (json.number("rotation", rotation)) {
        node->setRotation(rotation);
    }
    if (json.pair("skew", pair)) {
        node->setSkewX(pair.x);
        node->setSkewY(pair.y);
    }
    bool visible = true;
    if (json.boolean("visible", visible)) {
        node->setVisible(visible);
    }
    uint8_t opacity = 255;
    if (json.byte("opacity", opacity)) {
        node->setOpacity(opacity);
    }
    Color3B color;
    if (json.color("color", color)) {
        node->setColor(color);
    }
    applyWidgetFlags(json, node);
}

} // namespace engine

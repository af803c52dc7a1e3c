/*
 * Turns a tree of layout nodes into JSON, depth first, and wraps the root with its timeline if
 * there is one. Members left at their defaults are mostly omitted, but position and anchor are
 * always written.
 */
#include "content/tool/LayoutNode.h"

namespace {

Json::Value pair(double a, double b)
{
    Json::Value v(Json::arrayValue);
    v.append(a);
    v.append(b);
    return v;
}

Json::Value nodeJson(const LayoutNode& node)
{
    // Starts from the extra members, so the node's own fields replace any of the same name.
    Json::Value v = node.extra;
    if (node.kind != "Node")
        v["kind"] = node.kind;
    if (!node.name.empty())
        v["name"] = node.name;
    v["position"] = pair(node.x, node.y);
    v["anchor"] = pair(node.anchorX, node.anchorY);
    if (node.hasSize)
        v["size"] = pair(node.width, node.height);
    if (node.z != 0)
        v["z"] = node.z;
    if (!node.frame.empty())
        v["picture"] = node.frame;
    if (!node.children.empty()) {
        Json::Value& children = v["children"] = Json::Value(Json::arrayValue);
        for (const LayoutNode& child : node.children)
            children.append(nodeJson(child));
    }
    return v;
}

} // namespace

Json::Value layoutDocument(const LayoutNode& root, const Json::Value& timeline)
{
    Json::Value doc;
    doc["node"] = nodeJson(root);
    if (!timeline.isNull())
        doc["timeline"] = timeline;
    return doc;
}

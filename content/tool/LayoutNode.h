#pragma once

#include <json/json.h>

#include <string>
#include <vector>

// A node of a generated layout, written out in the engine's layout format.
struct LayoutNode {
    std::string kind = "Node";
    std::string name;
    double x = 0, y = 0;
    // Sprites take their size from their picture.
    bool hasSize = false;
    double width = 0, height = 0;
    double anchorX = 0.5, anchorY = 0.5;
    int z = 0;
    // Sprite-frame name (Sprite, ImageView).
    std::string frame;
    // Further members of the node as the format spells them (text, font, colour, ...).
    Json::Value extra = Json::Value(Json::objectValue);
    std::vector<LayoutNode> children;

    LayoutNode& add(LayoutNode child)
    {
        children.push_back(std::move(child));
        return children.back();
    }
};

// The layout file: a root of the given content size, its nodes and an optional timeline
// object (the format's "timeline" member).
Json::Value layoutDocument(const LayoutNode& root, const Json::Value& timeline);

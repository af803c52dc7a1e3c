#pragma once

#include <json/json.h>

#include <string>
#include <utility>
#include <vector>

namespace engine {
class ActionTimeline;
class Node;
} // namespace engine

// What a screen takes a layout node for.
enum class NodeKind { Any, Sprite, ImageView, Text, Button, Panel, ScrollView, PageView, LoadingBar, Particle };
using NamedNode = std::pair<std::string, NodeKind>;

bool isKind(engine::Node* node, NodeKind kind);
// Each named node stands under root, of its kind; what is missing fails the running test.
void expectNodes(engine::Node* root, const std::vector<NamedNode>& nodes);
// Each animation is in the timeline; what is missing fails the running test.
void expectAnimations(engine::ActionTimeline* timeline, const std::vector<const char*>& animations);
// Every sprite-frame name a layout or particle file uses: its nodes' pictures (not those it
// names as files) and the frame keys of its timeline tracks.
void collectPictures(const Json::Value& value, std::vector<std::string>& out);

/*
 * Checks loaded layouts against what screens expect of them, and gathers the picture names in
 * layout JSON. The node and animation checks report through non-fatal test failures, so one run
 * lists everything that is wrong. The collector works on the raw JSON and needs no node tree.
 */
#include "tests/content/LayoutChecks.h"

#include "engine/layout/ActionTimeline.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Button.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/Layout.h"
#include "engine/ui/LoadingBar.h"
#include "engine/ui/PageView.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/Text.h"
#include "game/ui/UIHelper.h"

#include <gtest/gtest.h>

// The casts accept derived classes too, so a node can be of several kinds. A null node is of no
// kind except Any, which looks at nothing; expectNodes therefore rules out null first.
bool isKind(engine::Node* node, NodeKind kind)
{
    switch (kind) {
    case NodeKind::Any:
        return true;
    case NodeKind::Sprite:
        return dynamic_cast<engine::Sprite*>(node) != nullptr;
    case NodeKind::ImageView:
        return dynamic_cast<engine::ImageView*>(node) != nullptr;
    case NodeKind::Text:
        return dynamic_cast<engine::Text*>(node) != nullptr;
    case NodeKind::Button:
        return dynamic_cast<engine::Button*>(node) != nullptr;
    case NodeKind::Panel:
        return dynamic_cast<engine::Layout*>(node) != nullptr;
    case NodeKind::ScrollView:
        return dynamic_cast<engine::ScrollView*>(node) != nullptr;
    case NodeKind::PageView:
        return dynamic_cast<engine::PageView*>(node) != nullptr;
    case NodeKind::LoadingBar:
        return dynamic_cast<engine::LoadingBar*>(node) != nullptr;
    case NodeKind::Particle:
        return dynamic_cast<engine::ParticleSystem*>(node) != nullptr;
    }
    // Reached only with a value that is none of the enumerators.
    return false;
}

void expectNodes(engine::Node* root, const std::vector<NamedNode>& nodes)
{
    for (const auto& [name, kind] : nodes) {
        engine::Node* node = UIHelper::getChild(root, name);
        if (!node) {
            ADD_FAILURE() << name << " is missing";
            // There is no node to cast, so go on with the next name instead of adding a second
            // failure for this one.
            continue;
        }
        EXPECT_TRUE(isKind(node, kind)) << name << " is of another kind";
    }
}

void expectAnimations(engine::ActionTimeline* timeline, const std::vector<const char*>& animations)
{
    for (const char* animation : animations)
        EXPECT_TRUE(timeline->isAnimationInfoExists(animation)) << animation;
}

// Walks the JSON depth first and appends to out without clearing it or dropping duplicates, so
// several files can be collected into one list.
void collectPictures(const Json::Value& value, std::vector<std::string>& out)
{
    if (value.isObject()) {
        // The "file" mark covers the picture keys of this very object; nested objects are judged
        // by their own pictureType.
        const bool file = value.get("pictureType", "").asString() == "file";
        for (const char* key : {"picture", "normal", "pressed", "disabled", "frame"})
            if (value[key].isString() && !file)
                out.push_back(value[key].asString());
        // A frame track keeps its names under "value" in its keys, which the list of picture keys
        // above does not cover.
        if (value.get("property", "").asString() == "frame")
            for (const Json::Value& key : value["keys"])
                out.push_back(key["value"].asString());
        for (const std::string& member : value.getMemberNames())
            collectPictures(value[member], out);
    } else if (value.isArray()) {
        for (const Json::Value& item : value)
            collectPictures(item, out);
    }
}

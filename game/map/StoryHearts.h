#pragma once

namespace engine {
class ActionTimeline;
class LoadingBar;
class Node;
} // namespace engine

// The hearts panel that the story page and the fork choice share: "story_hp.csb" under their
// node "HpDownNode", with the count, the maximum and the progress towards the next heart.
class StoryHearts {
public:
    static constexpr const char* NODE = "HpDownNode";
    static constexpr float REFRESH_SECONDS = 0.3f;

    // The bar at 0 % and the panel's timeline playing "Run" in a loop on the node (its events
    // posted as the map's timeline actions). Null without the node or the panel's timeline.
    static engine::ActionTimeline* attach(engine::Node* root);
    // Lets the store regenerate hearts, then shows "STORY_HP_TEXT" with the count and maximum.
    static void showCount(engine::Node* root);
    static engine::LoadingBar* getBar(engine::Node* root);
};

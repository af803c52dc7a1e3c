#pragma once

#include "engine/ui/Widget.h"

#include <string>

class BaseLayer;
namespace engine {
class ActionTimeline;
class Node;
} // namespace engine

// The layout that the pause, fail and map overlay screens share, and the pause and fail
// screens' way back to the map.
class StageScreen {
public:
    // Adds layoutFile, laid out at the visible size with the game's fonts, to screen and runs
    // its timeline from the first frame with "In". csbNode and timeline stay null where the
    // file or its timeline cannot be read.
    static void addLayout(engine::Node* screen, const char* layoutFile, engine::Node*& csbNode,
                          engine::ActionTimeline*& timeline);
    // After timeline's "Out" and seconds: the scene-change sound and a white fade to the map's
    // loading screen.
    static void exitToMap(BaseLayer* screen, engine::ActionTimeline* timeline, float seconds);
    // A button event on screen: none while canTouch is off; else the press feel with the click,
    // and for a release the button's name. Empty for every other event.
    static std::string releasedButton(BaseLayer* screen, bool canTouch, engine::Ref* sender,
                                      engine::Widget::TouchEventType type);
};

#pragma once

#include <string>

namespace engine {

class ActionTimeline;
class Node;

// Builds nodes and timelines from our JSON layout files (FORMAT.md), found through the
// search paths under the ".csb" names the game asks for. Each file is read once and kept
// until purgeCache(); every call builds fresh nodes or a fresh timeline from it.
class LayoutLoader {
public:
    // The file's node tree (autoreleased); null, logged, when the file is missing, is not a
    // layout or has no node tree.
    static Node* createNode(const std::string& fileName);
    // The file's timeline (autoreleased), paused at its start frame: run it on the node built
    // from the same file. A layout without a timeline gives an empty one (duration 0); a
    // missing or broken file gives null, logged.
    static ActionTimeline* createTimeline(const std::string& fileName);
    // Applies the relative (percent) positions and sizes of the layouts under node again,
    // after node or a panel in it has changed size. node itself keeps its place.
    static void doLayout(Node* node);
    // Forgets every file read: the next call reads from disk again.
    static void purgeCache();
};

} // namespace engine

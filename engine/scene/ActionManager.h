#pragma once

#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

namespace engine {

class Action;
class Node;

// Runs actions on nodes. An action added during a frame starts on the next tick
// (startWithTarget, then step(dt) on that same tick); it steps only while its target is
// running, from the frame after the target entered, and leaves when done (after stop()) or
// when removed (without stop()).
// The manager retains its actions, not their targets: a node's destructor removes them.
class ActionManager {
public:
    void addAction(Action* action, Node* target);
    void removeAction(Action* action);
    void removeActionByTag(int tag, Node* target);
    void removeAllActionsFromTarget(Node* target);
    Action* getActionByTag(int tag, const Node* target) const;
    std::size_t getNumberOfRunningActionsInTarget(const Node* target) const;

    // Starts frame number `frame`: what is added from now on waits for the next one.
    void beginFrame(uint64_t frame) { m_frame = frame; }
    void update(float dt);

private:
    struct Entry {
        Node* target;
        Action* action;
        uint64_t frameAdded;
        bool started = false;
        bool removed = false;
    };

    // Marks the entry removed and takes it off its target's list; returns the action, which
    // the caller releases.
    Action* detach(Entry* entry);
    const std::vector<Entry*>* entriesOf(const Node* target) const;

    // Every entry in the order added, so that actions step in that order. A removed entry
    // stays until the update is over, so the update walks the list by index while steps add
    // and remove actions.
    std::vector<std::unique_ptr<Entry>> m_entries;
    // Each target's live entries in the order added: what a node asks about its own actions
    // costs what that node has, not what the whole scene has.
    std::unordered_map<const Node*, std::vector<Entry*>> m_byTarget;
    bool m_updating = false;
    uint64_t m_frame = 0;
};

} // namespace engine

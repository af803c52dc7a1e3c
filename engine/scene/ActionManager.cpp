/*
 * Keeps actions in one list in the order added, plus a list per target for lookups, and steps them
 * once per update. Removal marks an entry and takes it off its target's list at once, but the
 * entry itself is freed only at the end of an outermost update. Each added action holds one
 * retain, given back by whoever marks its entry removed.
 */
#include "engine/scene/ActionManager.h"

#include "engine/core/Ref.h"
#include "engine/scene/Action.h"
#include "engine/scene/Node.h"

#include <algorithm>

namespace engine {

void ActionManager::addAction(Action* action, Node* target)
{
    if (!action || !target) {
        return;
    }
    action->retain();
    action->setOriginalTarget(target);
    // Entries live on the heap so that the pointers in m_byTarget survive growth of m_entries.
    m_entries.push_back(std::make_unique<Entry>(Entry{target, action, m_frame, false, false}));
    m_byTarget[target].push_back(m_entries.back().get());
}

// The entry must still be live: the erase relies on finding it in its target's list.
Action* ActionManager::detach(Entry* entry)
{
    entry->removed = true;
    const auto it = m_byTarget.find(entry->target);
    if (it != m_byTarget.end()) {
        std::vector<Entry*>& list = it->second;
        list.erase(std::find(list.begin(), list.end(), entry));
        if (list.empty()) {
            m_byTarget.erase(it);
        }
    }
    return entry->action;
}

const std::vector<ActionManager::Entry*>* ActionManager::entriesOf(const Node* target) const
{
    const auto it = m_byTarget.find(target);
    return it == m_byTarget.end() ? nullptr : &it->second;
}

void ActionManager::removeAction(Action* action)
{
    for (const auto& entry : m_entries) {
        if (!entry->removed && entry->action == action) {
            // Returns right after the release, which may run code that changes m_entries and would
            // upset the loop.
            detach(entry.get())->release();
            return;
        }
    }
}

void ActionManager::removeActionByTag(int tag, Node* target)
{
    if (const std::vector<Entry*>* list = entriesOf(target)) {
        for (Entry* entry : *list) {
            if (entry->action->getTag() == tag) {
                detach(entry)->release();
                return;
            }
        }
    }
}

void ActionManager::removeAllActionsFromTarget(Node* target)
{
    const auto it = m_byTarget.find(target);
    if (it == m_byTarget.end()) {
        return;
    }
    // Release only after the lists are settled: a release may run destructors that come back here.
    const std::vector<Entry*> list = std::move(it->second);
    m_byTarget.erase(it);
    for (Entry* entry : list) {
        entry->removed = true;
    }
    for (Entry* entry : list) {
        entry->action->release();
    }
}

Action* ActionManager::getActionByTag(int tag, const Node* target) const
{
    if (const std::vector<Entry*>* list = entriesOf(target)) {
        for (const Entry* entry : *list) {
            if (entry->action->getTag() == tag) {
                return entry->action;
            }
        }
    }
    return nullptr;
}

std::size_t ActionManager::getNumberOfRunningActionsInTarget(const Node* target) const
{
    const std::vector<Entry*>* list = entriesOf(target);
    return list ? list->size() : 0;
}

void ActionManager::update(float dt)
{
    // A step may remove its own target or stop any action; what is added meanwhile waits for
    // the next frame. The target and the action are kept alive for the length of the call.
    const bool nested = m_updating;
    m_updating = true;
    const std::size_t count = m_entries.size();
    for (std::size_t i = 0; i < count; ++i) {
        Entry* entry = m_entries[i].get();
        // removed is tested first because the target of a removed entry may already be destroyed.
        // An action added in frame 7 is passed over until beginFrame sets another number.
        if (entry->removed || entry->frameAdded == m_frame || !entry->target->isRunning() ||
            entry->target->m_frameEntered == m_frame) {
            continue;
        }
        RefGuard<Node> targetGuard(entry->target);
        RefGuard<Action> actionGuard(entry->action);
        if (!entry->started) {
            // Set before the call so that a nested update does not start the action twice.
            entry->started = true;
            entry->action->startWithTarget(entry->target);
            if (entry->removed) {
                continue;
            }
        }
        entry->action->step(dt);
        if (!entry->removed && entry->action->isDone()) {
            entry->action->stop();
            // stop may itself have removed the action; a second release would give back a
            // reference not held here.
            if (!entry->removed) {
                detach(entry)->release();
            }
        }
    }
    m_updating = nested;
    // A nested update must not erase entries, as the outer loop still uses its index, its count
    // and the current entry.
    if (!nested) {
        std::erase_if(m_entries, [](const std::unique_ptr<Entry>& entry) { return entry->removed; });
    }
}

} // namespace engine

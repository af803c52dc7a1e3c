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
    m_entries.push_back(std::make_shared<Entry>(Entry{target, action, m_frame, false, false}));
}

void ActionManager::removeEntryAt(std::size_t index)
{
    std::shared_ptr<Entry> entry = m_entries[index];
    entry->removed = true;
    m_entries.erase(m_entries.begin() + static_cast<std::ptrdiff_t>(index));
    entry->action->release();
}

void ActionManager::removeAction(Action* action)
{
    for (std::size_t i = 0; i < m_entries.size(); ++i) {
        if (m_entries[i]->action == action) {
            removeEntryAt(i);
            return;
        }
    }
}

void ActionManager::removeActionByTag(int tag, Node* target)
{
    for (std::size_t i = 0; i < m_entries.size(); ++i) {
        if (m_entries[i]->target == target && m_entries[i]->action->getTag() == tag) {
            removeEntryAt(i);
            return;
        }
    }
}

void ActionManager::removeAllActionsFromTarget(Node* target)
{
    // Release only after the list is settled: a release may run destructors that come back here.
    std::vector<Action*> removed;
    std::erase_if(m_entries, [&](const std::shared_ptr<Entry>& entry) {
        if (entry->target != target) {
            return false;
        }
        entry->removed = true;
        removed.push_back(entry->action);
        return true;
    });
    for (Action* action : removed) {
        action->release();
    }
}

Action* ActionManager::getActionByTag(int tag, const Node* target) const
{
    for (const auto& entry : m_entries) {
        if (entry->target == target && entry->action->getTag() == tag) {
            return entry->action;
        }
    }
    return nullptr;
}

std::size_t ActionManager::getNumberOfRunningActionsInTarget(const Node* target) const
{
    return static_cast<std::size_t>(
        std::count_if(m_entries.begin(), m_entries.end(), [&](const auto& e) { return e->target == target; }));
}

void ActionManager::update(float dt)
{
    // A step may remove its own target or stop any action: iterate a snapshot and keep the
    // target and the action alive for the length of the call.
    const auto entries = m_entries;
    for (const auto& entry : entries) {
        if (entry->removed || entry->frameAdded == m_frame || !entry->target->isRunning() ||
            entry->target->m_frameEntered == m_frame) {
            continue;
        }
        RefGuard<Node> targetGuard(entry->target);
        RefGuard<Action> actionGuard(entry->action);
        if (!entry->started) {
            entry->started = true;
            entry->action->startWithTarget(entry->target);
            if (entry->removed) {
                continue;
            }
        }
        entry->action->step(dt);
        if (!entry->removed && entry->action->isDone()) {
            entry->action->stop();
            if (!entry->removed) {
                auto it = std::find(m_entries.begin(), m_entries.end(), entry);
                removeEntryAt(static_cast<std::size_t>(it - m_entries.begin()));
            }
        }
    }
}

} // namespace engine

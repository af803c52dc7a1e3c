/*
 * Delivers named notifications to registered callbacks, which may add or remove observers or post
 * again while a delivery runs. Removal takes an observer off the list at once, but its memory is
 * freed only when no post is running.
 */
#include "engine/platform/NotificationCenter.h"

#include <algorithm>

namespace engine {

// The caller gets an autoreleased object and must retain it to keep it longer.
StringObject* StringObject::create(const std::string& text)
{
    auto* object = new StringObject(text);
    object->autorelease();
    return object;
}

NotificationCenter& NotificationCenter::getInstance()
{
    static auto* instance = new NotificationCenter();
    return *instance;
}

void NotificationCenter::addObserver(Ref* target, Callback callback, const std::string& name)
{
    // Nothing checks for duplicates: registering the same target and name twice makes each post
    // call both.
    m_observers.push_back(new Observer{target, std::move(callback), name, m_nextId++, false});
}

void NotificationCenter::retire(Observer* observer)
{
    // The flag is what a running post sees in its snapshot, so it is set even when deletion has to
    // wait.
    observer->removed = true;
    if (m_postDepth > 0) {
        m_retired.push_back(observer);
    } else {
        delete observer;
    }
}

void NotificationCenter::removeObserver(Ref* target, const std::string& name)
{
    // A stable partition keeps the remaining observers in delivery order and leaves the removed
    // pointers intact at the end, where retire still needs them.
    auto keep = std::stable_partition(m_observers.begin(), m_observers.end(),
                                      [&](Observer* o) { return !(o->target == target && o->name == name); });
    std::for_each(keep, m_observers.end(), [this](Observer* o) { retire(o); });
    m_observers.erase(keep, m_observers.end());
}

void NotificationCenter::removeAllObservers(Ref* target)
{
    auto keep =
        std::stable_partition(m_observers.begin(), m_observers.end(), [&](Observer* o) { return o->target != target; });
    std::for_each(keep, m_observers.end(), [this](Observer* o) { retire(o); });
    m_observers.erase(keep, m_observers.end());
}

void NotificationCenter::post(const std::string& name, Ref* object)
{
    // An observer added by a callback is not in this copy and first hears the next post.
    std::vector<Observer*> snapshot;
    for (Observer* observer : m_observers) {
        if (observer->name == name) {
            snapshot.push_back(observer);
        }
    }
    ++m_postDepth;
    for (Observer* observer : snapshot) {
        if (observer->removed) {
            continue;
        }
        RefGuard<Ref> keepAlive(observer->target);
        if (observer->callback) {
            observer->callback(object);
        }
    }
    // Posts can nest, and an outer one may still hold retired observers in its snapshot, so only
    // the outermost frees them.
    if (--m_postDepth == 0) {
        for (Observer* observer : m_retired) {
            delete observer;
        }
        m_retired.clear();
    }
}

std::size_t NotificationCenter::observerCount(const std::string& name) const
{
    return static_cast<std::size_t>(
        std::count_if(m_observers.begin(), m_observers.end(), [&](const Observer* o) { return o->name == name; }));
}

} // namespace engine

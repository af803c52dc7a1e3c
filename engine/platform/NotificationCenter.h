#pragma once

#include "engine/core/Ref.h"

#include <functional>
#include <string>
#include <vector>

namespace engine {

// The object posted with a notification when it is a text.
class StringObject : public Ref {
public:
    static StringObject* create(const std::string& text);
    const std::string& getString() const { return m_text; }

private:
    explicit StringObject(std::string text) : m_text(std::move(text)) {}
    std::string m_text;
};

// Named notifications. Delivery is in registration order over a snapshot taken when the post
// starts; observers removed during a post are skipped. The target is kept alive for the
// length of its callback.
class NotificationCenter {
public:
    using Callback = std::function<void(Ref* object)>;

    static NotificationCenter& getInstance();

    void addObserver(Ref* target, Callback callback, const std::string& name);
    void removeObserver(Ref* target, const std::string& name);
    void removeAllObservers(Ref* target);
    void post(const std::string& name, Ref* object = nullptr);
    std::size_t observerCount(const std::string& name) const;

private:
    struct Observer {
        Ref* target;
        Callback callback;
        std::string name;
        unsigned id;
        bool removed;
    };
    void retire(Observer* observer);

    std::vector<Observer*> m_observers;
    unsigned m_nextId = 1;
    // Removed observers stay allocated while a post may still hold them in its snapshot.
    int m_postDepth = 0;
    std::vector<Observer*> m_retired;
};

} // namespace engine

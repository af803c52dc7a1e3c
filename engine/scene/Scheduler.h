#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace engine {

class Node;

// Per-node timers and per-frame updates. A target's entries tick only while it is running,
// so a node that has left the scene neither fires nor counts time. Entries made during a
// frame, and those of a node that entered during it, first count time on the next one.
class Scheduler {
public:
    using Callback = std::function<void(float)>;
    static constexpr unsigned REPEAT_FOREVER = 0xfffffffe;

    // Fires after delay (or after interval when delay is 0), then every interval, repeat+1
    // times in all; interval 0 fires every frame. An existing key of the target is replaced.
    void schedule(Callback callback, Node* target, const std::string& key, float interval, unsigned repeat,
                  float delay);
    void unschedule(Node* target, const std::string& key);
    bool isScheduled(const Node* target, const std::string& key) const;

    // Calls target->update(dt) every frame, before the timers.
    void scheduleUpdate(Node* target);
    void unscheduleUpdate(Node* target);
    bool isUpdateScheduled(const Node* target) const;

    void unscheduleAllForTarget(Node* target);

    // Starts frame number `frame`: what is scheduled from now on waits for the next one.
    void beginFrame(uint64_t frame) { m_frame = frame; }
    // Per-frame updates, then timers, in the order they were scheduled.
    void update(float dt);

private:
    struct Timer {
        Node* target;
        std::string key;
        Callback callback;
        float interval;
        unsigned repeat;
        float delay;
        bool waitingForDelay;
        double elapsed = 0;
        unsigned timesFired = 0;
        uint64_t frameScheduled;
        bool removed = false;
    };
    struct UpdateEntry {
        Node* target;
        uint64_t frameScheduled;
        bool removed = false;
    };

    void removeTimerAt(std::size_t index);
    bool counts(const Node* target, uint64_t frameScheduled) const;

    std::vector<std::shared_ptr<Timer>> m_timers;
    std::vector<std::shared_ptr<UpdateEntry>> m_updates;
    uint64_t m_frame = 0;
};

} // namespace engine

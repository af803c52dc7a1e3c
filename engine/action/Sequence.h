#pragma once

#include "engine/action/ActionInterval.h"

#include <cstddef>
#include <initializer_list>
#include <type_traits>
#include <vector>

namespace engine {

// Runs actions one after another; each starts when the one before ends, on the same tick,
// with the time left over from it. Null entries are skipped (so a closing nullptr is fine).
// The sequence retains its actions.
class Sequence : public ActionInterval {
public:
    static Sequence* create(const std::vector<FiniteTimeAction*>& actions);
    static Sequence* create(std::initializer_list<FiniteTimeAction*> actions);
    template <class... Actions>
    requires(sizeof...(Actions) > 0 &&
             (std::is_convertible_v<Actions, FiniteTimeAction*> && ...)) static Sequence* create(Actions... actions)
    {
        return create(std::vector<FiniteTimeAction*>{static_cast<FiniteTimeAction*>(actions)...});
    }
    ~Sequence() override;

    // The actions reversed, last first; null when one of them has no reverse.
    Sequence* reverse() const override;
    Sequence* clone() const override;

    void startWithTarget(Node* target) override;
    void stop() override;
    void update(float t) override;

    const std::vector<FiniteTimeAction*>& getActions() const { return m_actions; }

private:
    explicit Sequence(std::vector<FiniteTimeAction*> actions);

    std::vector<FiniteTimeAction*> m_actions;
    // Seconds from the start of the sequence to the end of each action.
    std::vector<double> m_ends;
    std::size_t m_current = 0;
    bool m_currentStarted = false;
};

} // namespace engine

#pragma once

#include "engine/action/ActionInterval.h"

#include <initializer_list>
#include <type_traits>
#include <vector>

namespace engine {

// Runs actions side by side from the same tick; lasts as long as the longest. Null entries
// are skipped. The spawn retains its actions.
class Spawn : public ActionInterval {
public:
    static Spawn* create(const std::vector<FiniteTimeAction*>& actions);
    static Spawn* create(std::initializer_list<FiniteTimeAction*> actions);
    template <class... Actions>
    requires(sizeof...(Actions) > 0 &&
             (std::is_convertible_v<Actions, FiniteTimeAction*> && ...)) static Spawn* create(Actions... actions)
    {
        return create(std::vector<FiniteTimeAction*>{static_cast<FiniteTimeAction*>(actions)...});
    }
    ~Spawn() override;

    // Each action reversed, a shorter one after a delay so that all of them end together, as
    // they began together; null when one of them has no reverse.
    Spawn* reverse() const override;
    Spawn* clone() const override;

    void startWithTarget(Node* target) override;
    void stop() override;
    void update(float t) override;

    const std::vector<FiniteTimeAction*>& getActions() const { return m_actions; }

private:
    explicit Spawn(std::vector<FiniteTimeAction*> actions);

    std::vector<FiniteTimeAction*> m_actions;
    std::vector<bool> m_finished;
};

} // namespace engine

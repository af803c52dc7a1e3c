/*
 * Actions whose whole effect sits in update, which ignores its progress argument. A step marks the
 * action done and calls update once; a direct call to update has the same effect on the target but
 * leaves the done flag alone.
 */
#include "engine/action/ActionInstant.h"

#include "engine/action/Autoreleased.h"
#include "engine/scene/Node.h"

namespace engine {

void ActionInstant::startWithTarget(Node* target)
{
    FiniteTimeAction::startWithTarget(target);
    // Cleared on each start so that the same object can run again.
    m_done = false;
}

void ActionInstant::step(float)
{
    // Set before update, so code called from there already sees the action as done, and no member
    // is touched after it returns.
    m_done = true;
    update(1);
}

CallFunc* CallFunc::create(std::function<void()> function)
{
    return autoreleased(new CallFunc(std::move(function)));
}

// Copies the function object: values it captured are duplicated, while captured pointers still
// lead to the same objects.
CallFunc* CallFunc::clone() const
{
    return create(m_function);
}

CallFunc* CallFunc::reverse() const
{
    return create(m_function);
}

void CallFunc::update(float)
{
    if (m_function) {
        m_function();
    }
}

RemoveSelf* RemoveSelf::create(bool cleanup)
{
    return autoreleased(new RemoveSelf(cleanup));
}

RemoveSelf* RemoveSelf::clone() const
{
    return create(m_cleanup);
}

RemoveSelf* RemoveSelf::reverse() const
{
    return create(m_cleanup);
}

void RemoveSelf::update(float)
{
    if (m_target) {
        m_target->removeFromParentAndCleanup(m_cleanup);
    }
}

Place* Place::create(const Vec2& position)
{
    return autoreleased(new Place(position));
}

Place* Place::clone() const
{
    return create(m_position);
}

Place* Place::reverse() const
{
    return nullptr;
}

void Place::update(float)
{
    if (m_target) {
        m_target->setPosition(m_position);
    }
}

Show* Show::create()
{
    return autoreleased(new Show());
}

Show* Show::clone() const
{
    return create();
}

// The earlier visibility is not remembered: a target that was already visible ends up hidden after
// Show and its reverse.
ActionInstant* Show::reverse() const
{
    return Hide::create();
}

void Show::update(float)
{
    if (m_target) {
        m_target->setVisible(true);
    }
}

Hide* Hide::create()
{
    return autoreleased(new Hide());
}

Hide* Hide::clone() const
{
    return create();
}

ActionInstant* Hide::reverse() const
{
    return Show::create();
}

void Hide::update(float)
{
    if (m_target) {
        m_target->setVisible(false);
    }
}

} // namespace engine

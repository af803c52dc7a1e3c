#pragma once

namespace engine {

// Hands a new action's first reference to the frame's pool, as every create() does.
template <class T>
T* autoreleased(T* object)
{
    object->autorelease();
    return object;
}

} // namespace engine

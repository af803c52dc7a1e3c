/*
 * Implements the intrusive count: the release that brings it to zero deletes the object, while
 * autorelease leaves the count unchanged and queues one later release in the pool.
 */
#include "engine/core/Ref.h"

#include "engine/core/AutoreleasePool.h"

#include <cassert>

namespace engine {

Ref::~Ref() = default;

void Ref::retain()
{
    assert(m_refCount > 0 && "retain of a released object");
    ++m_refCount;
}

void Ref::release()
{
    assert(m_refCount > 0 && "release of a released object");
    if (--m_refCount == 0) {
        delete this;
    }
}

Ref* Ref::autorelease()
{
    AutoreleasePool::getInstance().add(this);
    return this;
}

} // namespace engine

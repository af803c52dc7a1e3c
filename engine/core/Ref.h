#pragma once

#include <cstdint>

namespace engine {

// Intrusive reference count. A new object starts with one reference owned by its creator;
// create() functions hand that reference to the frame's autorelease pool.
class Ref {
public:
    Ref(const Ref&) = delete;
    Ref& operator=(const Ref&) = delete;
    virtual ~Ref();

    void retain();
    void release();
    // Gives one reference to the current autorelease pool, released when the pool drains.
    Ref* autorelease();
    uint32_t getReferenceCount() const { return m_refCount; }

protected:
    Ref() = default;

private:
    uint32_t m_refCount = 1;
};

// Retains an object for the length of a scope: dispatchers keep their target alive during a
// callback, so the callback may remove (and release) it.
template <class T>
class RefGuard {
public:
    explicit RefGuard(T* object) : m_object(object)
    {
        if (m_object)
            m_object->retain();
    }
    ~RefGuard()
    {
        if (m_object)
            m_object->release();
    }
    RefGuard(const RefGuard&) = delete;
    RefGuard& operator=(const RefGuard&) = delete;
    T* get() const { return m_object; }

private:
    T* m_object;
};

} // namespace engine

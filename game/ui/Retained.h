#pragma once

#include <memory>

// A shared hold on a reference-counted object, for lambdas that must keep it alive for as long
// as they exist (std::function needs copies, and each copy shares the one reference).
template <class T>
std::shared_ptr<T> retainShared(T* object)
{
    if (object)
        object->retain();
    return std::shared_ptr<T>(object, [](T* held) {
        if (held)
            held->release();
    });
}

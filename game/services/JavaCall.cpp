/*
 * Sends each typed call through one helper and unpacks the optional variant that comes back. An
 * empty optional or a value of the wrong type becomes the caller's fallback, so callers cannot
 * tell a failed call from a method that answered with that same value.
 */
#include "game/services/JavaCall.h"

#include <optional>

namespace {

std::optional<engine::JavaValue> call(const char* classPath, const char* method, const char* signature,
                                      const engine::JavaArgs& args)
{
    return engine::JavaBridge::getInstance().callStatic(classPath, method, signature, args);
}

} // namespace

void JavaCall::callVoid(const char* classPath, const char* method, const char* signature, const engine::JavaArgs& args)
{
    // The result is dropped, so a failed call goes unnoticed by the caller.
    call(classPath, method, signature, args);
}

bool JavaCall::callBool(const char* classPath, const char* method, const char* signature, const engine::JavaArgs& args,
                        bool missing)
{
    const auto result = call(classPath, method, signature, args);
    if (!result)
        return missing;
    // get_if gives null for another alternative where std::get would throw, so the next type can
    // be tried.
    if (const bool* value = std::get_if<bool>(&*result))
        return *value;
    // A jboolean is a byte: any non-zero value is true.
    if (const int* value = std::get_if<int>(&*result))
        return *value != 0;
    return missing;
}

int JavaCall::callInt(const char* classPath, const char* method, const char* signature, const engine::JavaArgs& args,
                      int missing)
{
    const auto result = call(classPath, method, signature, args);
    if (!result)
        return missing;
    // Unlike callBool this converts nothing: a bool result gives the fallback, not 0 or 1.
    if (const int* value = std::get_if<int>(&*result))
        return *value;
    return missing;
}

std::string JavaCall::callString(const char* classPath, const char* method, const char* signature,
                                 const engine::JavaArgs& args, const std::string& missing)
{
    const auto result = call(classPath, method, signature, args);
    if (!result)
        return missing;
    if (const std::string* value = std::get_if<std::string>(&*result))
        return *value;
    return missing;
}

/*
 * Reads online parameters through one replaceable function, while the reporting calls have empty
 * bodies.
 */
#include "game/services/Umeng.h"

void __Umeng::start(const char*, const char*) {}

void __Umeng::applicationDidEnterBackground() {}

void __Umeng::applicationWillEnterForeground() {}

void __Umeng::setUserLevel(int) {}

void __Umeng::event(const char*, const char*) {}

void __Umeng::startLevel(const char*) {}

void __Umeng::finishLevel(const char*) {}

void __Umeng::failLevel(const char*) {}

std::string __Umeng::getConfigParam(const char* key)
{
    const ParamSource& params = source();
    // Calling an empty std::function throws, and a std::string must not be built from a null
    // pointer.
    if (!params || !key)
        return "";
    return params(key);
}

void __Umeng::setConfigParamSource(ParamSource params)
{
    source() = std::move(params);
}

__Umeng::ParamSource& __Umeng::source()
{
    static ParamSource params;
    return params;
}

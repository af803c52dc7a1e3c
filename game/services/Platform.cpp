/*
 * Forwards link, app and API level requests to the Java side, while the remaining methods have
 * empty bodies.
 */
#include "game/services/Platform.h"

#include "game/services/JavaCall.h"

void __Platform::openUrl(const std::string& url)
{
    JavaCall::callVoid(JavaClass::COMMON, "openUrl", "(Ljava/lang/String;)V", {url});
}

bool __Platform::openApp(const char* packageId)
{
    // A null id becomes "", since std::string must not be built from a null pointer.
    return JavaCall::callBool(JavaClass::COMMON, "openApp", "(Ljava/lang/String;)Z",
                              {std::string(packageId ? packageId : "")}, false);
}

int __Platform::getUserApiLevel()
{
    return JavaCall::callInt(JavaClass::COMMON, "getUserApiLevel", "()I", {}, 1);
}

void __Platform::init() {}

void __Platform::showGCLeaderboard() {}

void __Platform::reportScore(long long, const std::string&) {}

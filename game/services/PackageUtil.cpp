/*
 * Asks the Java side about installed packages, passing with each call the value to return when no
 * answer comes.
 */
#include "game/services/PackageUtil.h"

#include "game/services/JavaCall.h"

std::string PackageUtil::version()
{
    return JavaCall::callString(JavaClass::PACKAGE_UTIL, "versionName", "()Ljava/lang/String;", {}, "");
}

std::string PackageUtil::packageName()
{
    return JavaCall::callString(JavaClass::PACKAGE_UTIL, "packageName", "()Ljava/lang/String;", {}, "");
}

int PackageUtil::versionCode()
{
    return JavaCall::callInt(JavaClass::PACKAGE_UTIL, "versionCode", "()I", {}, -1);
}

bool PackageUtil::installed(const char* packageId)
{
    // Building a std::string from a null pointer is undefined, so null is passed on as "".
    return JavaCall::callBool(JavaClass::PACKAGE_UTIL, "installed", "(Ljava/lang/String;)Z",
                              {std::string(packageId ? packageId : "")}, false);
}

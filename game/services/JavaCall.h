#pragma once

#include "engine/java/JavaBridge.h"

#include <string>

// One static Java method call through the engine's Java-call layer. A method that cannot be
// found, or that answers with a value of another type than its signature's, gives the
// caller's fallback. A failed lookup leaves nothing behind: the next call is looked up afresh.
class JavaCall {
public:
    static void callVoid(const char* classPath, const char* method, const char* signature,
                         const engine::JavaArgs& args);
    static bool callBool(const char* classPath, const char* method, const char* signature, const engine::JavaArgs& args,
                         bool missing);
    static int callInt(const char* classPath, const char* method, const char* signature, const engine::JavaArgs& args,
                       int missing);
    static std::string callString(const char* classPath, const char* method, const char* signature,
                                  const engine::JavaArgs& args, const std::string& missing);
};

// The Java classes the game calls.
namespace JavaClass {
inline constexpr const char* ADS_MGR = "com/framework/common/AdsMgr";
inline constexpr const char* PACKAGE_UTIL = "com/framework/common/PackageUtil";
inline constexpr const char* COMMON = "com/framework/common/Common";
inline constexpr const char* SHARE = "com/framework/common/Share";
inline constexpr const char* NOTIFICATION_UTIL = "com/framework/common/NotificationUtil";
} // namespace JavaClass

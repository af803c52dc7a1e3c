/*
 * Forwards local notifications to the Java side.
 */
#include "game/services/Notification.h"

#include "game/services/JavaCall.h"

void __Notification::localNotification(const std::string& text, int seconds, std::string)
{
    // "J" in the descriptor is a Java long, hence the widening of the int.
    JavaCall::callVoid(JavaClass::NOTIFICATION_UTIL, "localNotification", "(Ljava/lang/String;J)V",
                       {text, static_cast<long long>(seconds)});
}

void __Notification::registerUserNotificationSettings() {}

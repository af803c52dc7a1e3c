#pragma once

#include <string>

// Local notifications of the app's Java part.
class __Notification {
public:
    // The third argument is not used.
    static void localNotification(const std::string& text, int seconds, std::string unused);
    // No Java counterpart in this system.
    static void registerUserNotificationSettings();
};

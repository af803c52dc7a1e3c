#pragma once

#include <json/json.h>

// Identifiers and secrets that outside services issue to the app. They are build settings
// (empty unless the build sets them) and are never logged or shown.
class ServiceKeys {
public:
    // The fifteen entries the Java side's SDKs are configured with.
    static Json::Value javaSdkConfig();
    // The analytics service's application key.
    static const char* analyticsAppKey();
};

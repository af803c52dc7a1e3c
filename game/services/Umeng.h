#pragma once

#include <functional>
#include <string>

// The analytics service. It is not reached in this build: every report does nothing, and the
// online parameters read as "" unless a parameter source is installed.
class __Umeng {
public:
    static void start(const char* appKey, const char* channelName);
    static void applicationDidEnterBackground();
    static void applicationWillEnterForeground();
    static void setUserLevel(int level);
    static void event(const char* eventId, const char* label);
    static void startLevel(const char* level);
    static void finishLevel(const char* level);
    static void failLevel(const char* level);

    // The online parameter under key; "" when there is none.
    static std::string getConfigParam(const char* key);

    // Where online parameters come from: a build that fetches them, or a test, installs a
    // source; an empty source restores "" for every key.
    using ParamSource = std::function<std::string(const std::string& key)>;
    static void setConfigParamSource(ParamSource source);

private:
    static ParamSource& source();
};

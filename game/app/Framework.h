#pragma once

// The start-up fan-out: creates the managers in their fixed order, and holds the hooks that
// run when the app leaves and returns to the foreground.
class __Framework {
public:
    static __Framework* getInstance();

    void init();
    void applicationDidEnterBackground();
    void applicationWillEnterForeground();

private:
    __Framework() = default;
    static __Framework* s_instance;
};

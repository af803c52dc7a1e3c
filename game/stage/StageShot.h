#pragma once

class BaseLayer;
class Stage;

// The share button of the pause and fail screens: the stage's picture, made fully opaque for
// the shot, is saved as "screenshoot_vnk2.png" while the screen hides; then the screen shows
// again, the picture goes back to transparent and the system share sheet opens.
class StageShot {
public:
    static constexpr const char* FILE_NAME = "screenshoot_vnk2.png";
    static constexpr float TOUCH_LOCK_SECONDS = 1.0f;

    // screen's touch flag goes off for 1 s; the message is "SHARE_OTHER_TEXT<n>" with n from
    // messageNumber.
    static void share(BaseLayer* screen, bool& touchFlag, Stage* stage, int messageNumber);
};

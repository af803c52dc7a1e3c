#pragma once

// Process-wide names shared by the whole game: notifications, inventory keys, fonts and a few
// settings and node names. Spelled as the rest of the game and its content expect them.

// Notifications.
inline constexpr const char NOTIFACATION_HEART_CHGED[] = "NOTIFACATION_HEART_CHGED";
inline constexpr const char NOTIFACATION_PROP_CHGED[] = "NOTIFACATION_PROP_CHGED";
inline constexpr const char NOTIFACATION_GUIDE[] = "NOTIFACATION_GUIDE";
inline constexpr const char NOTIFACATION_TIMELINE_ACTION[] = "NOTIFACATION_TIMELINE_ACTION";
inline constexpr const char NOTIFACATION_PICTURE_UI_REMOVE[] = "NOTIFACATION_PICTURE_UI_REMOVE";
inline constexpr const char NOTIFICATION_VIDEO_COMPLETED[] = "NOTIFICATION_VIDEO_COMPLETED";
inline constexpr const char NOTIFICATION_SHOW_ADSUI_EXIT[] = "NOTIFICATION_SHOW_ADSUI_EXIT";
inline constexpr const char NOTIFICATION_INTERSTITIAL_CLOSE[] = "NOTIFICATION_INTERSTITIAL_CLOSE";
inline constexpr const char NOTIFICATION_SHARE_SUCCESSFUL[] = "NOTIFICATION_SHARE_SUCCESSFUL";
inline constexpr const char NOTIFICATION_RES_ASYNC_OVER[] = "NOTIFICATION_RES_ASYNC_OVER";
inline constexpr const char NOTIFICATION_DIDENTER_BACKGROUND[] = "NOTIFICATION_DIDENTER_BACKGROUND";
inline constexpr const char NOTIFICATION_RETRIEVE_GLOBAL_LB_CALLBACK[] = "NOTIFICATION_RETRIEVE_GLOBAL_LB_CALLBACK";

// Inventory members of "user_data.dt".
inline constexpr const char HEART_KEY[] = "heart";
inline constexpr const char MAX_HEART_KEY[] = "max_heart_key";
inline constexpr const char LOST_HEART_TIME_KEY[] = "lost_heart_time";
inline constexpr const char DOWNLOAD_APP_GIFT_KEY[] = "DOWNLOAD_APP_GIFT";

// Prop keys; each prop starts at 3.
inline constexpr const char FILL_STEP_PROP_KEY[] = "fill_step_prop_key";
inline constexpr const char DYE_PROP_KEY[] = "dye_prop_key";
inline constexpr const char HINTS_PROP_KEY[] = "hints_prop_key";

// Fonts by device language, and the fallback.
inline constexpr const char FONT_DEFAULT[] = "vnkd.ttf";
inline constexpr const char FONT_KOREAN[] = "Korean.ttf";
inline constexpr const char FONT_JAPANESE[] = "Japanese.ttf";
inline constexpr const char FONT_ARIAL[] = "Arial";

// Stored setting and node name shared by several screens.
inline constexpr const char IS_CAN_TOUCH_TO_START_KEY[] = "is_can_touch_to_start";
inline constexpr const char TIPS_LAYER_COLOR_NAME[] = "TipsLayerColor";

// The follow prompt's state, read and cleared when the app returns to the foreground.
inline constexpr const char IS_FOLLOWING_KEY[] = "is_following";
inline constexpr const char FOLLOW_GIFT_KEY[] = "is_promotion_follow_gift";

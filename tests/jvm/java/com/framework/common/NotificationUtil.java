package com.framework.common;

import jvmtest.JavaSide;

public final class NotificationUtil {
    private NotificationUtil() {}

    public static void localNotification(String text, long seconds) {
        JavaSide.called("NotificationUtil.localNotification", text, seconds);
    }
}

package com.framework.common;

import jvmtest.JavaSide;

public final class Common {
    private Common() {}

    public static void openUrl(String url) {
        JavaSide.called("Common.openUrl", url);
    }

    public static boolean openApp(String packageId) {
        return JavaSide.answer("Common.openApp", false, packageId);
    }

    public static int getUserApiLevel() {
        return JavaSide.answer("Common.getUserApiLevel", 23);
    }

    public static native boolean isNativeAdEnable();
}

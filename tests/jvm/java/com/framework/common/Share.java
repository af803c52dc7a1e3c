package com.framework.common;

import jvmtest.JavaSide;

public final class Share {
    private Share() {}

    public static void systemShare(String title, String text, String link, String imageFile) {
        JavaSide.called("Share.systemShare", title, text, link, imageFile);
    }

    public static void shareToWXWithWebpage(String title, String text, String link, String imageFile) {
        JavaSide.called("Share.shareToWXWithWebpage", title, text, link, imageFile);
    }

    public static void wechatImage(String title, String text, String link, String imageFile) {
        JavaSide.called("Share.wechatImage", title, text, link, imageFile);
    }

    public static void copyMgr(String text) {
        JavaSide.called("Share.copyMgr", text);
    }

    public static boolean followWecaht(String account) {
        return JavaSide.answer("Share.followWecaht", false, account);
    }

    public static boolean addQQGroup(String group) {
        return JavaSide.answer("Share.addQQGroup", false, group);
    }

    public static native void nativeShareSuccessNotification();

    public static native String nativeGetWritablePath();
}

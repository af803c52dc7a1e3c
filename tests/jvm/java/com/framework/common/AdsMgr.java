package com.framework.common;

import jvmtest.JavaSide;

public final class AdsMgr {
    private AdsMgr() {}

    public static void showBanner(boolean show, String network) {
        JavaSide.called("AdsMgr.showBanner", show, network);
    }

    public static void hideBanner(String network) {
        JavaSide.called("AdsMgr.hideBanner", network);
    }

    public static boolean interstitialReady(String network) {
        return JavaSide.answer("AdsMgr.interstitialReady", false, network);
    }

    public static void showInterstitial(String network) {
        JavaSide.called("AdsMgr.showInterstitial", network);
    }
}

package jvmtest;

/** The test's natives in its copy of the library (tests/jvm/native/Probe.cpp). */
final class Probe {
    private Probe() {}

    static native boolean start(String resourceRoot, String writablePath);
    static native void frames(int count);
    // Waits for the files being written in the background (a shot), then tells their outcomes.
    static native void waitForWrites();
    static native void background();
    static native void foreground();
    static native void passTime(double seconds);
    static native boolean isEnded();
    static native int sharesSeen();
    static native int sharesSeenOffThread();
    static native void showBanner(boolean show, String network);
    static native void shareToFacebook(String title, String message, String link, String imageFile);
    static native String packageName();
    static native int versionCode();
    static native int versionCodeOnNativeThread();
    static native boolean openShop();
    static native boolean tapGift();
    static native int hearts();
    static native void loseHeart();
    static native int shareGiftCount();
    static native int callInt(String classPath, String method, String signature, int missing);
}

package com.framework.common;

/** The app's activity: here only the native method it declares. */
public final class MainActivity {
    private MainActivity() {}

    public static native void nativeExitGame();
}

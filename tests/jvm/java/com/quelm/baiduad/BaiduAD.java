package com.quelm.baiduad;

public final class BaiduAD {
    private BaiduAD() {}

    public static native void nativeOnADClosed();
}

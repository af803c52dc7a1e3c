package com.quelm.gdt;

public final class GDT {
    private GDT() {}

    public static native void nativeOnADClosed();
}

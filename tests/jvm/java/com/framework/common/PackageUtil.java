package com.framework.common;

import jvmtest.JavaSide;

public final class PackageUtil {
    private PackageUtil() {}

    public static String versionName() {
        return JavaSide.answer("PackageUtil.versionName", "1.0");
    }

    public static String packageName() {
        return JavaSide.answer("PackageUtil.packageName", "com.example.colourblocks");
    }

    public static int versionCode() {
        return JavaSide.answer("PackageUtil.versionCode", 1);
    }

    public static boolean installed(String packageId) {
        return JavaSide.answer("PackageUtil.installed", false, packageId);
    }
}

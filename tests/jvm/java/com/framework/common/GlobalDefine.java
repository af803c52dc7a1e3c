package com.framework.common;

import java.util.HashMap;

public final class GlobalDefine {
    private GlobalDefine() {}

    public static native HashMap<String, String> nativeGetConfig();
}

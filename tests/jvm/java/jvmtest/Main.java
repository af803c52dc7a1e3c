package jvmtest;

import com.framework.common.Common;
import com.framework.common.GlobalDefine;
import com.framework.common.MainActivity;
import com.framework.common.Share;
import com.quelm.baiduad.BaiduAD;
import com.quelm.gdt.GDT;
import java.util.Arrays;
import java.util.HashMap;
import java.util.List;
import java.util.Set;
import java.util.TreeSet;

/**
 * Loads the game's library into this VM, starts the game, plays a few frames and checks the
 * Java boundary both ways. Arguments: the resource root, a fresh writable folder (ending in
 * "/"), the library's name.
 */
public final class Main {
    private static int passed;
    private static int failed;

    private Main() {}

    private static void check(String what, boolean ok) {
        if (ok) {
            ++passed;
        } else {
            ++failed;
            System.out.println("FAILED: " + what);
        }
    }

    private static void checkEquals(String what, Object expected, Object actual) {
        check(what + ": expected " + expected + ", got " + actual,
              expected == null ? actual == null : expected.equals(actual));
    }

    /** One group of checks; a Java exception escaping it (one left pending by native code) fails it. */
    private static void group(String name, Runnable checks) {
        try {
            checks.run();
        } catch (Throwable error) {
            ++failed;
            System.out.println("FAILED: " + name + " threw " + error);
        }
    }

    private static void onOtherThread(Runnable work) {
        Thread thread = new Thread(work, "java-side");
        thread.start();
        try {
            thread.join();
        } catch (InterruptedException error) {
            throw new IllegalStateException(error);
        }
    }

    public static void main(String[] args) {
        final String resourceRoot = args[0];
        final String writablePath = args[1];
        System.loadLibrary(args[2]);

        group("start-up", () -> check("the game launches", Probe.start(resourceRoot, writablePath)));

        group("entry points answer", () -> {
            checkEquals("writable path", writablePath, Share.nativeGetWritablePath());

            HashMap<String, String> config = GlobalDefine.nativeGetConfig();
            Set<String> keys = new TreeSet<>(Arrays.asList(
                "ADGDT_APP_ID", "ADGDT_BANNER_ID", "ADGDT_INTERSTITIAL_ID", "ADMOB_BANNER_ID",
                "ADMOB_INTERSTITIAL_ID", "CHARTBOOST_ID", "CHARTBOOST_SIGNATURE", "BAIDU_APP_ID",
                "BAIDU_INTERSTITIAL_ID", "BAIDU_BANNER_ID", "QIHU_BANNNER_ID", "QIHU_INTERSTITIAL_ID",
                "KTPLAY_KEY", "KTPLAY_SECRET", "WECHAT_APP_ID"));
            checkEquals("config keys", keys, new TreeSet<>(config.keySet()));
            // The test build leaves every service identifier unset.
            for (String key : keys) {
                checkEquals("config value of " + key, "", config.get(key));
            }

            // Installed below the remote version code (0), ads are on; at or above it, they
            // follow the remote switch, which is off.
            JavaSide.setAnswer("PackageUtil.versionCode", -1);
            check("ads on for version -1", Common.isNativeAdEnable());
            JavaSide.setAnswer("PackageUtil.versionCode", 5);
            check("ads off for version 5", !Common.isNativeAdEnable());
        });

        group("a share", () -> {
            Probe.frames(300); // the loading screen hands over to stage 1
            JavaSide.clear();
            // A share to Facebook goes out through the system share sheet.
            Probe.shareToFacebook("Colour Blocks", "分享 ✓", "https://example.com/app?id=1", "screenshoot_vnk2.png");
            List<JavaSide.Call> shares = JavaSide.callsOf("Share.systemShare");
            checkEquals("one share", 1, shares.size());
            if (shares.size() == 1) {
                checkEquals("share texts",
                            Arrays.asList("Colour Blocks", "分享 ✓", "https://example.com/app?id=1", "screenshoot_vnk2.png"),
                            shares.get(0).args);
            }
        });

        group("a share success gives the shop's gift", () -> {
            // Ads on: the app's version is below the remote one.
            JavaSide.setAnswer("PackageUtil.versionCode", -1);
            check("a shop opens", Probe.openShop());
            Probe.loseHeart();
            int hearts = Probe.hearts();
            Probe.frames(80); // the shop takes touches after 1.2 s
            JavaSide.clear();
            check("the gift button is there", Probe.tapGift());
            Probe.frames(60); // the gift picture is saved 0.8 s later, then shared
            Probe.waitForWrites();
            List<JavaSide.Call> shares = JavaSide.callsOf("Share.systemShare");
            checkEquals("one share of the gift", 1, shares.size());
            if (shares.size() == 1) {
                checkEquals("the gift picture", "screenshoot_vnk2.png", shares.get(0).args.get(3));
            }
            Share.nativeShareSuccessNotification();
            checkEquals("a heart more", hearts + 1, Probe.hearts());
            Probe.frames(20);
            checkEquals("the gift counted", 1, Probe.shareGiftCount());
        });

        group("a banner", () -> {
            JavaSide.clear();
            Probe.showBanner(true, "gdt");
            List<JavaSide.Call> banners = JavaSide.callsOf("AdsMgr.showBanner");
            checkEquals("one banner", 1, banners.size());
            if (banners.size() == 1) {
                checkEquals("banner arguments", Arrays.asList(Boolean.TRUE, "gdt"), banners.get(0).args);
            }
        });

        group("the reminder", () -> {
            JavaSide.clear();
            // The first time away only notes the time.
            Probe.background();
            Probe.foreground();
            Probe.frames(1);
            checkEquals("no reminder the first time", 0, JavaSide.callsOf("NotificationUtil.localNotification").size());
            Probe.passTime(259200);
            Probe.background();
            List<JavaSide.Call> reminders = JavaSide.callsOf("NotificationUtil.localNotification");
            checkEquals("one reminder after three days", 1, reminders.size());
            if (reminders.size() == 1) {
                List<Object> reminder = reminders.get(0).args;
                check("reminder text " + reminder.get(0),
                      reminder.get(0) instanceof String && !((String) reminder.get(0)).isEmpty());
                checkEquals("reminder delay as a long", Long.valueOf(259200L), reminder.get(1));
            }
            Probe.foreground();
            Probe.frames(1);
        });

        group("a share success reaches the game's thread", () -> {
            int before = Probe.sharesSeen();
            Share.nativeShareSuccessNotification();
            checkEquals("delivered at once on the game's thread", before + 1, Probe.sharesSeen());
            onOtherThread(Share::nativeShareSuccessNotification);
            onOtherThread(BaiduAD::nativeOnADClosed);
            onOtherThread(GDT::nativeOnADClosed);
            checkEquals("not delivered on the caller's thread", before + 1, Probe.sharesSeen());
            Probe.frames(1);
            checkEquals("delivered in the next frame", before + 2, Probe.sharesSeen());
            checkEquals("never off the game's thread", 0, Probe.sharesSeenOffThread());
        });

        group("Java results", () -> {
            checkEquals("package name", "com.example.colourblocks", Probe.packageName());
            JavaSide.setAnswer("PackageUtil.packageName", null);
            checkEquals("a null text is the fallback", "", Probe.packageName());
            JavaSide.setAnswer("PackageUtil.packageName", "com.example.其他");
            checkEquals("a text beyond ASCII", "com.example.其他", Probe.packageName());
        });

        group("missing Java side", () -> {
            String util = "com/framework/common/PackageUtil";
            checkEquals("missing class", -7, Probe.callInt("com/framework/common/NoSuchClass", "versionCode", "()I", -7));
            checkEquals("missing method", -7, Probe.callInt(util, "noSuchMethod", "()I", -7));
            checkEquals("other signature", -7, Probe.callInt(util, "versionCode", "()J", -7));
            checkEquals("result of another type", -7, Probe.callInt(util, "packageName", "()Ljava/lang/String;", -7));
            JavaSide.setFailing("PackageUtil.versionCode", true);
            checkEquals("a method that throws", -1, Probe.versionCode());
            check("ads on when the version code throws", Common.isNativeAdEnable());
            JavaSide.setFailing("PackageUtil.versionCode", false);
            JavaSide.setAnswer("PackageUtil.versionCode", 12);
            checkEquals("found again after a miss", 12, Probe.versionCode());
            checkEquals("from a native thread", 12, Probe.versionCodeOnNativeThread());
        });

        group("exit", () -> {
            onOtherThread(MainActivity::nativeExitGame);
            check("not ended on the caller's thread", !Probe.isEnded());
            Probe.frames(1);
            check("ended in the next frame", Probe.isEnded());
        });

        System.out.println(passed + " passed, " + failed + " failed");
        System.exit(failed == 0 ? 0 : 1);
    }
}

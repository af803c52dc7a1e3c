// The game's native library as a Java VM loads it (System.loadLibrary): JNI_OnLoad keeps the
// VM, so that the game's Java calls go through JNI from then on, and creates the application
// object. The library exports nothing else but the game's Java entry points.
#include "engine/java/Jni.h"
#include "game/app/AppDelegate.h"

extern "C" JNIEXPORT jint JNICALL JNI_OnLoad(JavaVM* vm, void*)
{
    engine::jni::setJavaVM(vm);
    app_library_init();
    return JNI_VERSION_1_6;
}

#pragma once

#include "engine/java/JavaBridge.h"

#include <jni.h>

#include <optional>
#include <string>

namespace engine::jni {

// The Java VM the native library was loaded into (kept by JNI_OnLoad); null when there is
// none, and then the bridge's registry answers.
void setJavaVM(JavaVM* vm);
JavaVM* getJavaVM();

// The calling thread's environment. A thread the VM does not know is attached as a daemon
// and detached again when it ends. Null without a VM or when attaching fails.
JNIEnv* getEnv();

// Clears a pending Java exception; true when there was one.
bool clearException(JNIEnv* env);

// A new local Java string from the text (the environment's UTF-8 constructor); null, with
// nothing left pending, when it cannot be made.
jstring newString(JNIEnv* env, const std::string& text);
// The UTF-8 text of a Java string; "" for null.
std::string toString(JNIEnv* env, jstring value);

// Deletes a local reference when it goes out of scope.
class LocalRef {
public:
    LocalRef(JNIEnv* env, jobject ref) : m_env(env), m_ref(ref) {}
    ~LocalRef()
    {
        if (m_ref) {
            m_env->DeleteLocalRef(m_ref);
        }
    }
    LocalRef(const LocalRef&) = delete;
    LocalRef& operator=(const LocalRef&) = delete;
    LocalRef(LocalRef&& other) noexcept : m_env(other.m_env), m_ref(other.m_ref) { other.m_ref = nullptr; }

    jobject get() const { return m_ref; }
    explicit operator bool() const { return m_ref != nullptr; }
    // Hands the reference to the caller, who deletes it (or returns it to Java).
    jobject release()
    {
        jobject ref = m_ref;
        m_ref = nullptr;
        return ref;
    }

private:
    JNIEnv* m_env;
    jobject m_ref;
};

// Calls a static Java method through JNI on the calling thread's environment: nullopt when
// the class or method cannot be found, when the arguments do not fit the signature, or when
// the method throws; no Java exception is left pending either way. A null String result is
// the empty value (std::monostate).
std::optional<JavaValue> callStatic(const std::string& classPath, const std::string& method,
                                    const std::string& signature, const JavaArgs& args);

} // namespace engine::jni

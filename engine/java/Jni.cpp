/*
 * Turns a bridge call into a JNI call on the current thread and converts the result back.
 * callStatic first checks the arguments against the parsed signature, then gets the thread's
 * environment, looks up the class and method, converts the arguments, makes the call and clears
 * whatever it threw. The VM pointer is shared by all threads, while attachment is tracked per
 * thread. JNI steps that may throw are followed by clearException, because few JNI functions may
 * be called with an exception pending.
 */
#include "engine/java/Jni.h"

#include "engine/java/JniSignature.h"
#include "engine/platform/Log.h"

#include <atomic>
#include <vector>

namespace engine::jni {

namespace {

constexpr const char* TAG = "Jni";

// Atomic because one thread stores the VM while others may be reading it in getEnv.
std::atomic<JavaVM*> g_vm{nullptr};

// Detaches a thread that getEnv attached, when the thread ends.
struct Attachment {
    // Stays null on a thread that Java started or other code attached, so such a thread is not
    // detached from here.
    JavaVM* vm = nullptr;
    ~Attachment()
    {
        if (vm) {
            vm->DetachCurrentThread();
        }
    }
};
// One per thread: the destructor runs on the thread that is ending, which matters because
// DetachCurrentThread acts on its caller.
thread_local Attachment t_attachment;

} // namespace

void setJavaVM(JavaVM* vm)
{
    g_vm.store(vm);
}

JavaVM* getJavaVM()
{
    return g_vm.load();
}

JNIEnv* getEnv()
{
    JavaVM* vm = g_vm.load();
    if (!vm) {
        return nullptr;
    }
    void* env = nullptr;
    const jint status = vm->GetEnv(&env, JNI_VERSION_1_6);
    if (status == JNI_OK) {
        return static_cast<JNIEnv*>(env);
    }
    // The failure is not a missing attachment (an unsupported JNI version, for instance), so
    // attaching would not cure it.
    if (status != JNI_EDETACHED) {
        return nullptr;
    }
    // A daemon thread does not hold up the VM's shutdown.
    if (vm->AttachCurrentThreadAsDaemon(&env, nullptr) != JNI_OK) {
        return nullptr;
    }
    t_attachment.vm = vm;
    return static_cast<JNIEnv*>(env);
}

bool clearException(JNIEnv* env)
{
    if (!env->ExceptionCheck()) {
        return false;
    }
    env->ExceptionClear();
    return true;
}

jstring newString(JNIEnv* env, const std::string& text)
{
    jstring value = env->NewStringUTF(text.c_str());
    if (clearException(env)) {
        return nullptr;
    }
    return value;
}

std::string toString(JNIEnv* env, jstring value)
{
    if (!value) {
        return "";
    }
    const char* chars = env->GetStringUTFChars(value, nullptr);
    if (clearException(env) || !chars) {
        return "";
    }
    // Copied before the release, after which chars may no longer be read.
    std::string text(chars);
    env->ReleaseStringUTFChars(value, chars);
    return text;
}

std::optional<JavaValue> callStatic(const std::string& classPath, const std::string& method,
                                    const std::string& signature, const JavaArgs& args)
{
    const auto parsed = parseSignature(signature);
    if (!parsed || parsed->args.size() != args.size()) {
        ENGINE_LOG(TAG, "%s.%s: arguments do not fit %s", classPath.c_str(), method.c_str(), signature.c_str());
        return std::nullopt;
    }
    // Done for all arguments before any JNI work: std::get below would throw
    // std::bad_variant_access on a mismatch.
    for (std::size_t i = 0; i < args.size(); ++i) {
        if (!fits(parsed->args[i], args[i])) {
            ENGINE_LOG(TAG, "%s.%s: argument %zu does not fit %s", classPath.c_str(), method.c_str(), i,
                       signature.c_str());
            return std::nullopt;
        }
    }
    JNIEnv* env = getEnv();
    if (!env) {
        return std::nullopt;
    }

    LocalRef cls(env, env->FindClass(classPath.c_str()));
    if (clearException(env) || !cls) {
        return std::nullopt;
    }
    const jclass javaClass = static_cast<jclass>(cls.get());
    const jmethodID id = env->GetStaticMethodID(javaClass, method.c_str(), signature.c_str());
    if (clearException(env) || !id) {
        return std::nullopt;
    }

    std::vector<jvalue> values(args.size());
    // Owns the local references of the string arguments until the Java method has returned, and
    // deletes them on the early returns too.
    std::vector<LocalRef> strings;
    strings.reserve(args.size());
    for (std::size_t i = 0; i < args.size(); ++i) {
        const JavaValue& arg = args[i];
        switch (parsed->args[i]) {
        case JavaType::BOOLEAN:
            values[i].z = std::get<bool>(arg) ? JNI_TRUE : JNI_FALSE;
            break;
        case JavaType::INT:
            values[i].i = std::get<int>(arg);
            break;
        case JavaType::LONG:
            // fits accepts an int for a long parameter, so both alternatives must be read here;
            // the int is widened.
            values[i].j = std::holds_alternative<int>(arg) ? std::get<int>(arg) : std::get<long long>(arg);
            break;
        case JavaType::DOUBLE:
            values[i].d = std::get<double>(arg);
            break;
        case JavaType::STRING: {
            jstring text = newString(env, std::get<std::string>(arg));
            if (!text) {
                return std::nullopt;
            }
            strings.emplace_back(env, text);
            values[i].l = text;
            break;
        }
        // parseSignature turns down V among the arguments, so this case just completes the switch.
        case JavaType::VOID:
            return std::nullopt;
        }
    }

    // Starts as std::monostate, which is what a void method and a null String leave in it.
    JavaValue result;
    switch (parsed->result) {
    case JavaType::VOID:
        env->CallStaticVoidMethodA(javaClass, id, values.data());
        break;
    case JavaType::BOOLEAN:
        result = env->CallStaticBooleanMethodA(javaClass, id, values.data()) != JNI_FALSE;
        break;
    case JavaType::INT:
        result = static_cast<int>(env->CallStaticIntMethodA(javaClass, id, values.data()));
        break;
    case JavaType::LONG:
        result = static_cast<long long>(env->CallStaticLongMethodA(javaClass, id, values.data()));
        break;
    case JavaType::DOUBLE:
        result = static_cast<double>(env->CallStaticDoubleMethodA(javaClass, id, values.data()));
        break;
    case JavaType::STRING: {
        LocalRef text(env, env->CallStaticObjectMethodA(javaClass, id, values.data()));
        // Tested before toString, which would otherwise make JNI calls with the exception still
        // pending.
        if (clearException(env)) {
            ENGINE_LOG(TAG, "%s.%s threw", classPath.c_str(), method.c_str());
            return std::nullopt;
        }
        if (text) {
            result = toString(env, static_cast<jstring>(text.get()));
        }
        break;
    }
    }
    // Covers the void and primitive calls. After a throw the returned number has no meaning, so it
    // is dropped.
    if (clearException(env)) {
        ENGINE_LOG(TAG, "%s.%s threw", classPath.c_str(), method.c_str());
        return std::nullopt;
    }
    return result;
}

} // namespace engine::jni

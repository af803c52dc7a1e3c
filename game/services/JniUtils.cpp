/*
 * Turns a JSON object into a Java HashMap of texts in two steps: dictionaryTexts flattens the
 * members into C++ strings, then hashMapFromDictionary creates the map and puts them in one by
 * one. JNI allows few calls while an exception is pending, so each step that can throw is followed
 * by a check that clears it.
 */
#include "game/services/JniUtils.h"

#include "engine/java/Jni.h"

namespace {

std::string valueText(const Json::Value& value)
{
    switch (value.type()) {
    case Json::stringValue:
        return value.asString();
    case Json::intValue:
    case Json::uintValue:
        // asInt fails outside the int range, so isInt is asked first: 42 gives "42", while
        // 3000000000 gives "Unknown Object".
        return value.isInt() ? std::to_string(value.asInt()) : "Unknown Object";
    case Json::objectValue:
        return "Dictionary";
    case Json::arrayValue:
        return "Array";
    default:
        return "Unknown Object";
    }
}

// One put of two texts; false when anything failed (nothing is left pending).
bool put(JNIEnv* env, jobject map, jmethodID putMethod, const std::string& key, const std::string& value)
{
    using engine::jni::LocalRef;
    LocalRef javaKey(env, engine::jni::newString(env, key));
    if (!javaKey)
        return false;
    LocalRef javaValue(env, engine::jni::newString(env, value));
    if (!javaValue)
        return false;
    // HashMap.put returns the value it replaced, or null. Holding that in a LocalRef frees it with
    // the key and value after each entry, so a large dictionary does not fill the local reference
    // table.
    LocalRef previous(env, env->CallObjectMethod(map, putMethod, javaKey.get(), javaValue.get()));
    return !engine::jni::clearException(env);
}

} // namespace

std::map<std::string, std::string> JniUtils::dictionaryTexts(const Json::Value* dictionary)
{
    std::map<std::string, std::string> texts;
    if (!dictionary || !dictionary->isObject())
        return texts;
    for (const std::string& key : dictionary->getMemberNames()) {
        texts[key] = valueText((*dictionary)[key]);
    }
    return texts;
}

jobject JniUtils::hashMapFromDictionary(JNIEnv* env, const Json::Value* dictionary)
{
    using engine::jni::clearException;
    using engine::jni::LocalRef;
    LocalRef cls(env, env->FindClass("java/util/HashMap"));
    if (clearException(env) || !cls)
        return nullptr;
    const jclass mapClass = static_cast<jclass>(cls.get());
    const jmethodID constructor = env->GetMethodID(mapClass, "<init>", "(I)V");
    if (clearException(env) || !constructor)
        return nullptr;
    const jmethodID putMethod =
        env->GetMethodID(mapClass, "put", "(Ljava/lang/Object;Ljava/lang/Object;)Ljava/lang/Object;");
    if (clearException(env) || !putMethod)
        return nullptr;
    // The 1 is only the initial capacity; the map grows as entries are added.
    LocalRef map(env, env->NewObject(mapClass, constructor, jint{1}));
    if (clearException(env) || !map)
        return nullptr;
    for (const auto& [key, value] : dictionaryTexts(dictionary)) {
        // One failed entry gives up the whole map, so the caller gets either all entries or null.
        if (!put(env, map.get(), putMethod, key, value))
            return nullptr;
    }
    // Gives up ownership, since the LocalRef would otherwise delete the reference that is being
    // returned.
    return map.release();
}

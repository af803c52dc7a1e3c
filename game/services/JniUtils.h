#pragma once

#include <jni.h>
#include <json/json.h>

#include <map>
#include <string>

class JniUtils {
public:
    // A new java.util.HashMap of every member of the dictionary with its value as text (see
    // dictionaryTexts), made in env; null, with nothing left pending, when the class or one of
    // its methods cannot be had. A null dictionary gives an empty map.
    static jobject hashMapFromDictionary(JNIEnv* env, const Json::Value* dictionary);

    // The entries such a map holds: texts as they are, integers in decimal, "Dictionary" and
    // "Array" for nested ones, "Unknown Object" for anything else.
    static std::map<std::string, std::string> dictionaryTexts(const Json::Value* dictionary);
};

#pragma once

#include "engine/java/JavaBridge.h"

#include <optional>
#include <string>
#include <vector>

namespace engine::jni {

// The Java types the bridge converts, by their letters in a JNI method signature.
enum class JavaType { VOID, BOOLEAN, INT, LONG, DOUBLE, STRING };

struct Signature {
    std::vector<JavaType> args;
    JavaType result = JavaType::VOID;
};

// "(ZLjava/lang/String;)V" and the like; nullopt for a malformed signature or one holding a
// type the bridge does not convert (VOID is a result only).
std::optional<Signature> parseSignature(const std::string& text);

// Whether value can be passed as a Java argument of type: a bool as a boolean, an int as an
// int or a long, a long long as a long, a double as a double, a text as a String.
bool fits(JavaType type, const JavaValue& value);

} // namespace engine::jni

/*
 * Reads JNI method signatures into lists of types and checks bridge values against those types.
 * parseSignature walks the text once with a single position that readType moves forward, and gives
 * up at the first letter it does not know. jni::callStatic relies on both functions before it
 * reads the arguments, so a type added to readType also needs a case in fits and in the switches
 * there.
 */
#include "engine/java/JniSignature.h"

namespace engine::jni {

namespace {

constexpr const char* STRING_TYPE = "Ljava/lang/String;";

// The type at text[pos], moving pos past it.
std::optional<JavaType> readType(const std::string& text, std::size_t& pos)
{
    if (pos >= text.size()) {
        return std::nullopt;
    }
    switch (text[pos]) {
    case 'V':
        ++pos;
        return JavaType::VOID;
    case 'Z':
        ++pos;
        return JavaType::BOOLEAN;
    case 'I':
        ++pos;
        return JavaType::INT;
    case 'J':
        ++pos;
        return JavaType::LONG;
    case 'D':
        ++pos;
        return JavaType::DOUBLE;
    case 'L':
        // String is the one class accepted. Any other class name, and an array, which starts with
        // '[', makes the whole signature unreadable.
        if (text.compare(pos, std::char_traits<char>::length(STRING_TYPE), STRING_TYPE) == 0) {
            pos += std::char_traits<char>::length(STRING_TYPE);
            return JavaType::STRING;
        }
        return std::nullopt;
    default:
        return std::nullopt;
    }
}

} // namespace

std::optional<Signature> parseSignature(const std::string& text)
{
    if (text.empty() || text[0] != '(') {
        return std::nullopt;
    }
    Signature signature;
    // For "(ZLjava/lang/String;)V", Z is read at 1, the 18 characters of String at 2, the ')' is
    // met at 20 and V is read at 21, leaving pos at 22, the text's size.
    std::size_t pos = 1;
    while (pos < text.size() && text[pos] != ')') {
        const auto type = readType(text, pos);
        if (!type || *type == JavaType::VOID) {
            return std::nullopt;
        }
        signature.args.push_back(*type);
    }
    // The text ended before a closing ')'.
    if (pos >= text.size()) {
        return std::nullopt;
    }
    ++pos;
    const auto result = readType(text, pos);
    // Text left after the result type is an error too: "()VI" fails here with pos 3 and size 4.
    if (!result || pos != text.size()) {
        return std::nullopt;
    }
    signature.result = *result;
    return signature;
}

bool fits(JavaType type, const JavaValue& value)
{
    switch (type) {
    case JavaType::BOOLEAN:
        return std::holds_alternative<bool>(value);
    case JavaType::INT:
        return std::holds_alternative<int>(value);
    case JavaType::LONG:
        return std::holds_alternative<long long>(value) || std::holds_alternative<int>(value);
    case JavaType::DOUBLE:
        return std::holds_alternative<double>(value);
    case JavaType::STRING:
        return std::holds_alternative<std::string>(value);
    case JavaType::VOID:
        return false;
    }
    return false;
}

} // namespace engine::jni

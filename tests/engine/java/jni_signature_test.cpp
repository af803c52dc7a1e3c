/*
 * Checks the reading of JNI method signatures and the match of values to the types read.
 * parseSignature turns text into argument types and a result type, or into nothing when the text
 * is malformed or names a type outside the supported set. fits then decides whether one JavaValue
 * may be passed as a given JavaType.
 */
#include "engine/java/JniSignature.h"

#include <gtest/gtest.h>

namespace {

using engine::JavaValue;
using engine::jni::JavaType;
using engine::jni::parseSignature;

TEST(JniSignature, ReadsTheTypesTheBridgeConverts)
{
    struct Case {
        const char* text;
        std::vector<JavaType> args;
        JavaType result;
    };
    const Case cases[] = {
        {"()V", {}, JavaType::VOID},
        {"(ZLjava/lang/String;)V", {JavaType::BOOLEAN, JavaType::STRING}, JavaType::VOID},
        {"(Ljava/lang/String;J)V", {JavaType::STRING, JavaType::LONG}, JavaType::VOID},
        {"(Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;)V",
         {JavaType::STRING, JavaType::STRING, JavaType::STRING, JavaType::STRING},
         JavaType::VOID},
        {"()Ljava/lang/String;", {}, JavaType::STRING},
        {"(D)I", {JavaType::DOUBLE}, JavaType::INT},
        {"(I)Z", {JavaType::INT}, JavaType::BOOLEAN},
        {"()J", {}, JavaType::LONG},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const auto signature = parseSignature(c.text);
        ASSERT_TRUE(signature.has_value());
        EXPECT_EQ(signature->args, c.args);
        EXPECT_EQ(signature->result, c.result);
    }
}

TEST(JniSignature, RefusesMalformedAndUnconvertedSignatures)
{
    // Besides cut-off text, this covers void as an argument, text after the result, classes other
    // than String, arrays, float, and a class name without its closing semicolon.
    for (const char* text : {"", "V", "(", "()", "(V)V", "(Z", "()VV", "(Ljava/lang/Object;)V", "()Ljava/util/HashMap;",
                             "([I)V", "(F)V", "(Ljava/lang/String)V"}) {
        EXPECT_FALSE(parseSignature(text).has_value()) << text;
    }
}

TEST(JniSignature, ArgumentsFitTheirJavaType)
{
    using engine::jni::fits;
    EXPECT_TRUE(fits(JavaType::BOOLEAN, JavaValue(true)));
    EXPECT_FALSE(fits(JavaType::BOOLEAN, JavaValue(1)));
    EXPECT_TRUE(fits(JavaType::INT, JavaValue(1)));
    // Widening goes one way: a long is refused for an int even when its value would fit.
    EXPECT_FALSE(fits(JavaType::INT, JavaValue(1LL)));
    // The notification delay is widened from int to long.
    EXPECT_TRUE(fits(JavaType::LONG, JavaValue(259200)));
    EXPECT_TRUE(fits(JavaType::LONG, JavaValue(259200LL)));
    EXPECT_TRUE(fits(JavaType::DOUBLE, JavaValue(0.5)));
    EXPECT_TRUE(fits(JavaType::STRING, JavaValue(std::string("gdt"))));
    // A default-constructed value does not pass as a string, and VOID takes not even that.
    EXPECT_FALSE(fits(JavaType::STRING, JavaValue{}));
    EXPECT_FALSE(fits(JavaType::VOID, JavaValue{}));
}

} // namespace

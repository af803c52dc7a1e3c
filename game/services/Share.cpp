/*
 * Passes share texts, clipboard text and account names to the Java side. The share calls have one
 * signature in common and differ in the Java method they name.
 */
#include "game/services/Share.h"

#include "game/services/JavaCall.h"

namespace {
// JNI descriptor of a void method taking four strings; the argument lists below must keep that
// count and order.
constexpr const char* FOUR_TEXTS = "(Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;)V";
}

void __Share::systemShare(std::string title, std::string text, std::string link, std::string imageFile)
{
    JavaCall::callVoid(JavaClass::SHARE, "systemShare", FOUR_TEXTS, {title, text, link, imageFile});
}

void __Share::shareToFacebook(std::string title, std::string text, std::string link, std::string imageFile)
{
    systemShare(title, text, link, imageFile);
}

void __Share::shareToWeiXin(std::string title, std::string text, std::string link, std::string imageFile)
{
    JavaCall::callVoid(JavaClass::SHARE, "shareToWXWithWebpage", FOUR_TEXTS, {title, text, link, imageFile});
}

void __Share::wechatImage(const std::string& title, const std::string& text, const std::string& link,
                          const std::string& imageFile)
{
    JavaCall::callVoid(JavaClass::SHARE, "wechatImage", FOUR_TEXTS, {title, text, link, imageFile});
}

void __Share::copyMgr(const std::string& text)
{
    JavaCall::callVoid(JavaClass::SHARE, "copyMgr", "(Ljava/lang/String;)V", {text});
}

bool __Share::followWecaht(const std::string& account)
{
    // JNI finds a method by its exact name, so this spelling has to match the Java one. The
    // closing false is the result when Java gives no answer.
    return JavaCall::callBool(JavaClass::SHARE, "followWecaht", "(Ljava/lang/String;)Z", {account}, false);
}

bool __Share::addQQGroup(const std::string& group)
{
    return JavaCall::callBool(JavaClass::SHARE, "addQQGroup", "(Ljava/lang/String;)Z", {group}, false);
}

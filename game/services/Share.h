#pragma once

#include <string>

// Sharing and messaging apps of the app's Java part. The four share texts are the title, the
// message, a store link to the app and the bare file name of a picture in the writable path.
class __Share {
public:
    static void systemShare(std::string title, std::string text, std::string link, std::string imageFile);
    // The system share sheet offers Facebook among the others.
    static void shareToFacebook(std::string title, std::string text, std::string link, std::string imageFile);
    static void shareToWeiXin(std::string title, std::string text, std::string link, std::string imageFile);
    static void wechatImage(const std::string& title, const std::string& text, const std::string& link,
                            const std::string& imageFile);
    static void copyMgr(const std::string& text);
    // Whether the messaging app could be opened.
    static bool followWecaht(const std::string& account);
    static bool addQQGroup(const std::string& group);
};

#pragma once

#include <string>

// Rules for links and file names that arrive from remote parameters.
class ServiceLinks {
public:
    // An http or https link (scheme compared case-insensitively).
    static bool isWebLink(const std::string& url);
    // A web link or a store link of the "market" scheme.
    static bool isStoreLink(const std::string& url);
    // Set: neither empty nor one of "0", "1" and " ".
    static bool isSet(const std::string& url);
    // The text after the last "/" of url, used as a file name as it stands; "" when url has no
    // "/" or when that text is empty, "." or "..", or holds a "\\" or a NUL, so that a name
    // never leaves its folder.
    static std::string lastPathName(const std::string& url);
};

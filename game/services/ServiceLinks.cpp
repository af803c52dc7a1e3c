/*
 * Checks links by their scheme and cuts file names out of them, working on the text alone.
 */
#include "game/services/ServiceLinks.h"

#include <cctype>

namespace {

bool hasScheme(const std::string& url, const std::string& scheme)
{
    const std::string prefix = scheme + "://";
    if (url.size() <= prefix.size())
        return false;
    for (size_t i = 0; i < prefix.size(); ++i) {
        // Only the url is lowered, so scheme must be given in lower case.
        if (std::tolower(static_cast<unsigned char>(url[i])) != prefix[i])
            return false;
    }
    return true;
}

} // namespace

bool ServiceLinks::isWebLink(const std::string& url)
{
    return hasScheme(url, "http") || hasScheme(url, "https");
}

bool ServiceLinks::isStoreLink(const std::string& url)
{
    return isWebLink(url) || hasScheme(url, "market");
}

bool ServiceLinks::isSet(const std::string& url)
{
    return !url.empty() && url != "0" && url != "1" && url != " ";
}

std::string ServiceLinks::lastPathName(const std::string& url)
{
    const size_t slash = url.rfind('/');
    if (slash == std::string::npos)
        return "";
    // A query stays part of the name: "a/b.png?x=1" gives "b.png?x=1".
    std::string name = url.substr(slash + 1);
    if (name.empty() || name == "." || name == ".." || name.find('\\') != std::string::npos ||
        name.find('\0') != std::string::npos) {
        return "";
    }
    return name;
}

/*
 * Decides with a chain of checks whether a link may go to a browser, and in what form. Control
 * characters are ruled out first, so neither accepting branch sees one. A store link is not passed
 * on itself: only its checked id goes into a newly built address.
 */
#include "apps/desktop/WebLinks.h"

#include "game/services/MakerLinks.h"
#include "game/services/ServiceLinks.h"

#include <algorithm>
#include <cctype>

namespace desktop {

namespace {

constexpr const char* STORE_DETAILS = "market://details?";

bool startsWithNoCase(const std::string& text, const std::string& prefix)
{
    // The size test must come first, since std::equal reads prefix.size() characters of text.
    return text.size() >= prefix.size() && std::equal(prefix.begin(), prefix.end(), text.begin(), [](char a, char b) {
               return std::tolower(static_cast<unsigned char>(a)) == std::tolower(static_cast<unsigned char>(b));
           });
}

bool isPackageId(const std::string& id)
{
    return !id.empty() && std::all_of(id.begin(), id.end(), [](char c) {
        return std::isalnum(static_cast<unsigned char>(c)) || c == '.' || c == '_';
    });
}

// The value of the query's "id" parameter, "" when there is none.
std::string idParameter(const std::string& query)
{
    size_t start = 0;
    while (start <= query.size()) {
        // The last parameter has no "&" after it; min turns npos into the query's length.
        const size_t end = std::min(query.find('&', start), query.size());
        const std::string parameter = query.substr(start, end - start);
        // The first "id=" wins, even an empty one; "a=1&id=x" gives "x".
        if (parameter.rfind("id=", 0) == 0)
            return parameter.substr(3);
        // After the last parameter this is size() + 1, which ends the loop.
        start = end + 1;
    }
    return "";
}

} // namespace

std::string webPageFor(const std::string& url)
{
    // A browser's command line has no use for them, and some launchers read them as breaks.
    if (std::any_of(url.begin(), url.end(), [](char c) { return std::iscntrl(static_cast<unsigned char>(c)); }))
        return "";
    if (ServiceLinks::isWebLink(url))
        return url;
    if (startsWithNoCase(url, STORE_DETAILS)) {
        const std::string id = idParameter(url.substr(std::string(STORE_DETAILS).size()));
        if (isPackageId(id))
            return MakerLinks::storeWebPage(id);
    }
    return "";
}

} // namespace desktop

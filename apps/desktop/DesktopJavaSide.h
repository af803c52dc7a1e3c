#pragma once

#include <functional>
#include <string>

namespace desktop {

class DesktopNotice;

// What a desktop can answer of the game's calls into the app's Java part, installed in the
// engine's Java-call registry: links open in the browser (web and store links only), a shared
// picture is kept in the pictures folder and the share reported as a success through the
// game's entry point, the account name and group number to follow go to the clipboard. The
// rest (installed apps, ads, messaging apps, the version) keeps the game's fallbacks.
class DesktopJavaSide {
public:
    // Returns 0 when the page was handed to the browser, as SDL_OpenURL does.
    using UrlOpener = std::function<int(const char* url)>;

    // The package id the store links of the game name; a build setting.
    static const char* const PACKAGE_ID;

    // picturesFolder: where shared pictures go ("" when there is nowhere to keep them).
    DesktopJavaSide(DesktopNotice& notice, std::string picturesFolder, UrlOpener openUrl);
    // Into the registry; the object must outlive the calls.
    void install();

private:
    void openUrl(const std::string& url);
    void share(const std::string& imageFile);
    void copy(const std::string& text, const std::string& what);

    DesktopNotice& m_notice;
    std::string m_picturesFolder;
    UrlOpener m_openUrl;
};

} // namespace desktop

#pragma once

#include <string>

// Links the share buttons send and the maker's pages the screens open. Hosts and pages are
// build settings (defines of the same names); the defaults below serve a plain build.
class MakerLinks {
public:
    // The app's download page for the device language: an app-market page on a Chinese
    // device, the store's details page elsewhere, both naming the app's package.
    static std::string shareLink();
    // The maker's microblog page on a Chinese device, its social-network page elsewhere.
    static std::string socialPage();
    static std::string facebookPage();
    // The maker's public account in the WeChat messaging app.
    static std::string publicAccount();
};

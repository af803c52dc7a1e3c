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

    // The app's own page in the store app ("market" scheme).
    static std::string storePage();
    // The store's web page of an app, by its package id.
    static std::string storeWebPage(const std::string& packageId);
    // The maker's web page of its games on a Chinese device, its developer page in the store
    // elsewhere.
    static std::string moreGamesPage();
    static std::string gamesPage();
    static std::string developerPage();
    static std::string facebookPage();
    static std::string weiboPage();
    static std::string twitterPage();
    // The maker's public account in the messaging app, and its chat group's number.
    static std::string publicAccount();
    static std::string chatGroup();
};

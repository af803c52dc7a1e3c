#pragma once

#include <string>

namespace desktop {

// The page a desktop browser opens for a link of the game's: an http or https link as it
// stands, a store link "market://details?id=<package>" as the store's web page of that
// package. "" for anything else (other schemes, a store link without a package id of letters,
// digits, "." and "_", control characters), which must not be opened.
std::string webPageFor(const std::string& url);

} // namespace desktop

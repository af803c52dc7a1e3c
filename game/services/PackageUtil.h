#pragma once

#include <string>

// Package queries of the app's Java part.
class PackageUtil {
public:
    static std::string version();     // "" without a Java side
    static std::string packageName(); // "" without a Java side
    static int versionCode();         // -1 without a Java side
    static bool installed(const char* packageId);
};

#pragma once

#include <string>
#include <vector>

// The resource tree's search paths, in lookup order: tables, JSON, hint files, fonts, sounds,
// pictures, then the layout root and its four folders. Header-only, so tools and tests that do
// not link the application set the same paths.
inline std::vector<std::string> resourceSearchPaths()
{
    return {"csv",    "json",       "json/tips",    "fonts",     "sound",          "res", "res/common", "res/texture",
            "layout", "layout/res", "layout/stage", "layout/ui", "layout/particle"};
}

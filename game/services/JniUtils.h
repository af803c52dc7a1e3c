#pragma once

#include <json/json.h>

#include <map>
#include <string>

// A java.util.HashMap of texts as the Java side receives it.
using JavaHashMap = std::map<std::string, std::string>;

class JniUtils {
public:
    // Every member of the dictionary with its value as text: texts as they are, integers in
    // decimal, "Dictionary" and "Array" for nested ones, "Unknown Object" for anything else.
    // A null dictionary gives an empty map.
    static JavaHashMap hashMapFromDictionary(const Json::Value* dictionary);
};

#include "game/services/JniUtils.h"

namespace {

std::string valueText(const Json::Value& value) {
    switch (value.type()) {
    case Json::stringValue:
        return value.asString();
    case Json::intValue:
    case Json::uintValue:
        return value.isInt() ? std::to_string(value.asInt()) : "Unknown Object";
    case Json::objectValue:
        return "Dictionary";
    case Json::arrayValue:
        return "Array";
    default:
        return "Unknown Object";
    }
}

} // namespace

JavaHashMap JniUtils::hashMapFromDictionary(const Json::Value* dictionary) {
    JavaHashMap map;
    if (!dictionary || !dictionary->isObject()) return map;
    for (const std::string& key : dictionary->getMemberNames()) {
        map[key] = valueText((*dictionary)[key]);
    }
    return map;
}

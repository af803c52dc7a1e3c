#pragma once

#include "engine/core/Math.h"

#include <json/value.h>

#include <string>

namespace engine {

// A length of a layout: points, or a fraction of the parent's width or height (written as a
// percentage, "50%").
struct Length {
    float value = 0;
    bool percent = false;

    float resolve(float parentLength) const { return percent ? value * parentLength : value; }
};

// Typed reads of a JSON object's members. A missing member leaves the output as it is and
// returns false; a member of the wrong type does the same and is logged with the file name,
// so a broken layout shows what is wrong without stopping the rest of it.
class FieldReader {
public:
    FieldReader(const Json::Value& object, const std::string& file) : m_object(object), m_file(file) {}

    bool has(const char* key) const;
    const Json::Value& get(const char* key) const;
    const std::string& file() const { return m_file; }

    bool number(const char* key, float& out) const;
    bool integer(const char* key, int& out) const;
    bool boolean(const char* key, bool& out) const;
    bool string(const char* key, std::string& out) const;
    // A text shown to the player: a string, or an object of texts by the columns of the text
    // table ("CN", "EN", "KO", "JP"), of which the device language's is taken ("EN" for a
    // language without a column or a text).
    bool text(const char* key, std::string& out) const;
    // [x, y]; a single number sets both when bothFromNumber.
    bool pair(const char* key, Vec2& out, bool bothFromNumber = false) const;
    // [r, g, b], each 0..255.
    bool color(const char* key, Color3B& out) const;
    // 0..255.
    bool byte(const char* key, uint8_t& out) const;
    // [x, y, width, height].
    bool rect(const char* key, Rect& out) const;
    // [a, b], each a number of points or a percentage string.
    bool lengths(const char* key, Length& first, Length& second) const;

    // Logs a complaint about key in this file.
    void complain(const char* key, const char* expected) const;

private:
    const Json::Value& m_object;
    const std::string& m_file;
};

// A JSON number as a float, or false for anything else (strings, out-of-range numbers).
bool jsonNumber(const Json::Value& value, float& out);
// A JSON integer (or a number with no fraction) in int range.
bool jsonInteger(const Json::Value& value, int& out);

} // namespace engine

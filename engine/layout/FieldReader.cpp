/*
 * Reads typed fields out of a JSON object for the layout code. Each reader returns false silently
 * when the key is absent, and logs through complain before returning false when the value has the
 * wrong form. In both cases the output is left untouched, so a caller can preset its default and
 * ignore the result. The file-level helpers do the conversions and range checks, and write their
 * output only on success.
 */
#include "engine/layout/FieldReader.h"

#include "engine/platform/Language.h"
#include "engine/platform/Log.h"

#include <cmath>
#include <cstdlib>
#include <limits>

namespace engine {

bool jsonNumber(const Json::Value& value, float& out)
{
    if (!value.isNumeric()) {
        return false;
    }
    const double number = value.asDouble();
    // Checked before the cast, because converting a double beyond float's range is undefined: 1e39
    // is rejected here.
    if (!std::isfinite(number) || std::fabs(number) > std::numeric_limits<float>::max()) {
        return false;
    }
    out = static_cast<float>(number);
    return true;
}

bool jsonInteger(const Json::Value& value, int& out)
{
    if (!value.isNumeric()) {
        return false;
    }
    const double number = value.asDouble();
    // Judged by value, not by how the number is written: 3.0 passes as 3, while 3.5 and 3e9 fail.
    // The range test must precede the cast, which is undefined for values an int cannot hold.
    if (!std::isfinite(number) || number != std::floor(number) || number < std::numeric_limits<int>::min() ||
        number > std::numeric_limits<int>::max()) {
        return false;
    }
    out = static_cast<int>(number);
    return true;
}

namespace {

bool jsonLength(const Json::Value& value, Length& out)
{
    // A plain number is an absolute length; a string such as "50%" is stored as the fraction 0.5
    // with percent set.
    if (jsonNumber(value, out.value)) {
        out.percent = false;
        return true;
    }
    if (!value.isString()) {
        return false;
    }
    const std::string text = value.asString();
    // The size test rejects a lone "%", whose empty digits would otherwise pass the strtod check
    // below as 0.
    if (text.size() < 2 || text.back() != '%') {
        return false;
    }
    const std::string digits = text.substr(0, text.size() - 1);
    char* end = nullptr;
    const double number = std::strtod(digits.c_str(), &end);
    // strtod stops at the first character it cannot use, so the end must be reached: "5x%" fails.
    // It also accepts "inf" and "nan", hence the finite test.
    if (end != digits.c_str() + digits.size() || !std::isfinite(number) || std::fabs(number) > 1e6) {
        return false;
    }
    out.value = static_cast<float>(number / 100);
    out.percent = true;
    return true;
}

} // namespace

bool FieldReader::has(const char* key) const
{
    // The object test comes first, so a reader over a value that is not an object treats every key
    // as absent.
    return m_object.isObject() && m_object.isMember(key);
}

const Json::Value& FieldReader::get(const char* key) const
{
    // Static, so the reference returned for an absent key stays valid after the call.
    static const Json::Value null;
    return has(key) ? m_object[key] : null;
}

void FieldReader::complain(const char* key, const char* expected) const
{
    ENGINE_LOG("layout", "%s: \"%s\" should be %s; ignored", m_file.c_str(), key, expected);
}

bool FieldReader::number(const char* key, float& out) const
{
    if (!has(key)) {
        return false;
    }
    if (!jsonNumber(m_object[key], out)) {
        complain(key, "a number");
        return false;
    }
    return true;
}

bool FieldReader::integer(const char* key, int& out) const
{
    if (!has(key)) {
        return false;
    }
    if (!jsonInteger(m_object[key], out)) {
        complain(key, "an integer");
        return false;
    }
    return true;
}

bool FieldReader::boolean(const char* key, bool& out) const
{
    if (!has(key)) {
        return false;
    }
    if (!m_object[key].isBool()) {
        complain(key, "true or false");
        return false;
    }
    out = m_object[key].asBool();
    return true;
}

bool FieldReader::string(const char* key, std::string& out) const
{
    if (!has(key)) {
        return false;
    }
    if (!m_object[key].isString()) {
        complain(key, "a string");
        return false;
    }
    out = m_object[key].asString();
    return true;
}

bool FieldReader::text(const char* key, std::string& out) const
{
    // A plain string is taken for every language; absent keys and wrong types also go to string(),
    // which handles the silence or the complaint.
    if (!has(key) || !m_object[key].isObject()) {
        return string(key, out);
    }
    const Json::Value& texts = m_object[key];
    const char* column = "EN";
    switch (Language::getInstance().current()) {
    case LanguageType::Chinese:
        column = "CN";
        break;
    case LanguageType::Korean:
        column = "KO";
        break;
    case LanguageType::Japanese:
        column = "JP";
        break;
    default:
        break;
    }
    // The current language's column is tried first, then English: under Korean, an object holding
    // only "EN" gives the English text. Languages without a case above go straight to "EN".
    for (const char* wanted : {column, "EN"}) {
        if (texts[wanted].isString()) {
            out = texts[wanted].asString();
            return true;
        }
    }
    complain(key, "a string or an object with an \"EN\" string");
    return false;
}

bool FieldReader::pair(const char* key, Vec2& out, bool bothFromNumber) const
{
    if (!has(key)) {
        return false;
    }
    const Json::Value& value = m_object[key];
    float single = 0;
    // With bothFromNumber, 2 reads as (2, 2); anything that is not a number falls through to the
    // array form.
    if (bothFromNumber && jsonNumber(value, single)) {
        out = Vec2(single, single);
        return true;
    }
    // Read into a local, so that [1, "x"] cannot leave out with only its x changed.
    Vec2 read;
    if (!value.isArray() || value.size() != 2 || !jsonNumber(value[0], read.x) || !jsonNumber(value[1], read.y)) {
        complain(key, bothFromNumber ? "a number or [x, y]" : "[x, y]");
        return false;
    }
    out = read;
    return true;
}

bool FieldReader::color(const char* key, Color3B& out) const
{
    if (!has(key)) {
        return false;
    }
    const Json::Value& value = m_object[key];
    int channel[3] = {0, 0, 0};
    bool ok = value.isArray() && value.size() == 3;
    // Testing ok in the condition keeps a value of the wrong shape from being indexed and stops at
    // the first bad channel.
    for (Json::ArrayIndex i = 0; ok && i < 3; ++i) {
        // The range test keeps the narrowing below from wrapping, as 256 would turn into 0.
        ok = jsonInteger(value[i], channel[i]) && channel[i] >= 0 && channel[i] <= 255;
    }
    if (!ok) {
        complain(key, "[r, g, b] with each 0..255");
        return false;
    }
    out = Color3B(static_cast<uint8_t>(channel[0]), static_cast<uint8_t>(channel[1]), static_cast<uint8_t>(channel[2]));
    return true;
}

bool FieldReader::byte(const char* key, uint8_t& out) const
{
    if (!has(key)) {
        return false;
    }
    int value = 0;
    // Parsed as an int first, so that -1 or 256 is refused instead of wrapping into a byte.
    if (!jsonInteger(m_object[key], value) || value < 0 || value > 255) {
        complain(key, "an integer 0..255");
        return false;
    }
    out = static_cast<uint8_t>(value);
    return true;
}

bool FieldReader::rect(const char* key, Rect& out) const
{
    if (!has(key)) {
        return false;
    }
    const Json::Value& value = m_object[key];
    float v[4] = {0, 0, 0, 0};
    bool ok = value.isArray() && value.size() == 4;
    for (Json::ArrayIndex i = 0; ok && i < 4; ++i) {
        // Filled through a local array, so a bad third or fourth element leaves the caller's
        // rectangle whole.
        ok = jsonNumber(value[i], v[i]);
    }
    if (!ok) {
        complain(key, "[x, y, width, height]");
        return false;
    }
    out = Rect(v[0], v[1], v[2], v[3]);
    return true;
}

bool FieldReader::lengths(const char* key, Length& first, Length& second) const
{
    if (!has(key)) {
        return false;
    }
    const Json::Value& value = m_object[key];
    Length a;
    Length b;
    // Each entry picks its own unit: ["50%", 20] gives a fraction of 0.5 and an absolute 20.
    // Neither output is set unless both entries parse.
    if (!value.isArray() || value.size() != 2 || !jsonLength(value[0], a) || !jsonLength(value[1], b)) {
        complain(key, "[a, b] of numbers or percentages");
        return false;
    }
    first = a;
    second = b;
    return true;
}

} // namespace engine

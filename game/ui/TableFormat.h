#pragma once

#include "game/data/StringUtil.h"

#include <string>
#include <type_traits>
#include <vector>

// Texts of the text table that callers use as printf formats. The table is content, so a text
// reaches printf only when its conversions are exactly the arguments the caller passes.
enum class FormatArg { INT, STRING, DOUBLE };

// Whether format's conversions, in order, are one per argument and of the argument's kind
// ("%%" aside). Flags, a width and a precision in digits are fine; "*", "$", "%n" and length
// modifiers are not.
bool formatTakes(const std::string& format, const std::vector<FormatArg>& args);

namespace table_format_detail {

template <class T>
constexpr FormatArg argKind()
{
    using U = std::decay_t<T>;
    if constexpr (std::is_same_v<U, const char*> || std::is_same_v<U, char*>)
        return FormatArg::STRING;
    else if constexpr (std::is_floating_point_v<U>)
        return FormatArg::DOUBLE;
    else {
        static_assert(std::is_integral_v<U> && sizeof(U) <= sizeof(int), "an int, a C string or a floating point");
        return FormatArg::INT;
    }
}

} // namespace table_format_detail

// formatString(text, args...) when text takes exactly these arguments; otherwise text as it is.
template <class... Args>
std::string formatTableText(const std::string& text, Args... args)
{
    if (!formatTakes(text, {table_format_detail::argKind<Args>()...}))
        return text;
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wformat-nonliteral"
#pragma GCC diagnostic ignored "-Wformat-security"
    return formatString(text.c_str(), args...);
#pragma GCC diagnostic pop
}

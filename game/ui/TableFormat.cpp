/*
 * Checks a printf format against a list of argument kinds in one pass, consuming one argument per
 * conversion and refusing at the first mismatch.
 */
#include "game/ui/TableFormat.h"

#include <cctype>
#include <cstring>

namespace {

bool conversionOfKind(char conversion, FormatArg kind)
{
    switch (kind) {
    case FormatArg::INT:
        // strchr also matches the terminating NUL, so a NUL must never get here; formatTakes turns
        // such texts away first.
        return std::strchr("diouxXc", conversion) != nullptr;
    case FormatArg::STRING:
        return conversion == 's';
    case FormatArg::DOUBLE:
        return std::strchr("fFeEgGaA", conversion) != nullptr;
    }
    return false;
}

} // namespace

bool formatTakes(const std::string& format, const std::vector<FormatArg>& args)
{
    // printf would stop at an inner NUL, so the text it sees would not be the text checked.
    if (format.find('\0') != std::string::npos)
        return false;
    auto next = args.begin();
    std::size_t i = 0;
    const std::size_t n = format.size();
    while (i < n) {
        if (format[i] != '%') {
            ++i;
            continue;
        }
        ++i;
        if (i < n && format[i] == '%') {
            ++i;
            continue;
        }
        while (i < n && std::strchr("-+ #0", format[i]) != nullptr)
            ++i;
        while (i < n && std::isdigit(static_cast<unsigned char>(format[i])))
            ++i;
        if (i < n && format[i] == '.') {
            ++i;
            while (i < n && std::isdigit(static_cast<unsigned char>(format[i])))
                ++i;
        }
        // A length modifier fails here because it is read as the conversion: "%ld" stops at 'l'.
        // "%-5.2f" passes with one DOUBLE, while a lone "%" at the end does not.
        if (i >= n || next == args.end() || !conversionOfKind(format[i], *next))
            return false;
        ++next;
        ++i;
    }
    // Leftover arguments also refuse the text: "100%%" with one INT returns false.
    return next == args.end();
}

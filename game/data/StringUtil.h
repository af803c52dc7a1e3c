#pragma once

#include "engine/platform/Data.h"

#include <string>

class StringUtil {
public:
    // The bytes as text, ending at the first zero byte (which drops the zero padding of the
    // encrypted form).
    static std::string dataToString(const engine::Data& data);
    // Replaces every occurrence of from, left to right and non-overlapping; inserted text is
    // never searched again. Nothing happens when from is empty or longer than text.
    static void stringReplace(std::string& text, const std::string& from, const std::string& to);
};

// printf-style formatting into a zero-filled 102400-byte buffer; longer output is cut.
std::string formatString(const char* format, ...) __attribute__((format(printf, 1, 2)));

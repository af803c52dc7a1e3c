/*
 * Turns raw bytes into text, replaces substrings in place and formats printf-style text of bounded
 * length.
 */
#include "game/data/StringUtil.h"

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <memory>
#include <new>

std::string StringUtil::dataToString(const engine::Data& data)
{
    if (data.isNull())
        return std::string();
    const char* bytes = reinterpret_cast<const char*>(data.getBytes());
    const std::size_t size = data.getSize();
    const void* zero = std::memchr(bytes, 0, size);
    // Without a zero byte the full size is taken, so the data needs no terminator.
    return std::string(bytes, zero ? static_cast<const char*>(zero) - bytes : size);
}

void StringUtil::stringReplace(std::string& text, const std::string& from, const std::string& to)
{
    if (from.empty() || from.size() > text.size())
        return;
    std::size_t pos = 0;
    while ((pos = text.find(from, pos)) != std::string::npos) {
        text.replace(pos, from.size(), to);
        // Stepping over the inserted text keeps the loop finite when to contains from: replacing
        // "a" by "aa" turns "aba" into "aabaa".
        pos += to.size();
    }
}

std::string formatString(const char* format, ...)
{
    // Output past this is cut, as a buffer of this size with its terminating zero would keep it.
    constexpr std::size_t kBufferSize = 102400;
    // Most texts fit here; only a longer one costs a buffer of its own.
    char local[512];
    va_list args;
    va_start(args, format);
    va_list again;
    // The first vsnprintf uses up args, so a second pass needs its own copy, which every return
    // path has to end.
    va_copy(again, args);
    const int length = std::vsnprintf(local, sizeof local, format, args);
    va_end(args);
    // The returned length leaves out the terminating zero: 511 characters fit the local buffer,
    // 512 do not.
    if (length < 0 || static_cast<std::size_t>(length) < sizeof local) {
        va_end(again);
        return length < 0 ? std::string() : std::string(local);
    }
    // 600 characters take 601 bytes, while 200000 are cut to 102399 and the zero.
    const std::size_t size = std::min(static_cast<std::size_t>(length) + 1, kBufferSize);
    std::unique_ptr<char[]> buffer(new (std::nothrow) char[size]);
    if (!buffer) {
        va_end(again);
        return std::string();
    }
    std::vsnprintf(buffer.get(), size, format, again);
    va_end(again);
    return std::string(buffer.get());
}

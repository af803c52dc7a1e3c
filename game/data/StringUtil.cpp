#include "game/data/StringUtil.h"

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
    return std::string(bytes, zero ? static_cast<const char*>(zero) - bytes : size);
}

void StringUtil::stringReplace(std::string& text, const std::string& from, const std::string& to)
{
    if (from.empty() || from.size() > text.size())
        return;
    std::size_t pos = 0;
    while ((pos = text.find(from, pos)) != std::string::npos) {
        text.replace(pos, from.size(), to);
        pos += to.size();
    }
}

std::string formatString(const char* format, ...)
{
    constexpr std::size_t kBufferSize = 102400;
    std::unique_ptr<char[]> buffer(new (std::nothrow) char[kBufferSize]());
    if (!buffer)
        return std::string();
    va_list args;
    va_start(args, format);
    std::vsnprintf(buffer.get(), kBufferSize, format, args);
    va_end(args);
    return std::string(buffer.get());
}

/*
 * Writes tagged lines to stderr behind one atomic on/off switch. logFormat() expands its arguments
 * into a string and hands it to logLine(), which does the output; both test the switch, so
 * disabled logging skips the formatting too.
 */
#include "engine/platform/Log.h"

#include <atomic>
#include <cstdarg>
#include <cstdio>
#include <vector>

namespace engine {

namespace {
std::atomic<bool> g_logEnabled{true};
}

void logLine(const std::string& tag, const std::string& message)
{
    if (!g_logEnabled.load(std::memory_order_relaxed)) {
        return;
    }
    // One fprintf per line so lines from several threads do not interleave.
    std::fprintf(stderr, "[%s] %s\n", tag.c_str(), message.c_str());
}

void setLogEnabled(bool enabled)
{
    g_logEnabled.store(enabled, std::memory_order_relaxed);
}

void logFormat(const char* tag, const char* format, ...)
{
    if (!g_logEnabled.load(std::memory_order_relaxed)) {
        return;
    }
    va_list args;
    va_start(args, format);
    // Measuring uses up an argument list, so it works on a copy and args stays fresh for the
    // second pass.
    va_list copy;
    va_copy(copy, args);
    const int length = std::vsnprintf(nullptr, 0, format, copy);
    va_end(copy);
    std::string message;
    if (length > 0) {
        // One extra char for the terminator: "abc" measures 3 and needs 4.
        std::vector<char> buffer(static_cast<std::size_t>(length) + 1);
        std::vsnprintf(buffer.data(), buffer.size(), format, args);
        message.assign(buffer.data(), static_cast<std::size_t>(length));
    }
    va_end(args);
    logLine(tag != nullptr ? tag : "", message);
}

} // namespace engine

/*
 * Filters tagged messages by a global switch and a lowest level, then writes them to stderr. The
 * named functions and logFormat all end in logAt, which makes the final decision.
 */
#include "engine/platform/Log.h"

#include <atomic>
#include <cstdarg>
#include <cstdio>
#include <vector>

namespace engine {

namespace {
// Atomic because any thread may log while another changes the settings. Relaxed order is enough,
// as neither value guards other data.
std::atomic<bool> g_logEnabled{true};
std::atomic<int> g_lowestLevel{static_cast<int>(LogLevel::Debug)};

bool shown(LogLevel level)
{
    return g_logEnabled.load(std::memory_order_relaxed) &&
           static_cast<int>(level) >= g_lowestLevel.load(std::memory_order_relaxed);
}

void logAt(LogLevel level, const std::string& tag, const std::string& message)
{
    if (!shown(level)) {
        return;
    }
    // One fprintf per line so lines from several threads do not interleave.
    std::fprintf(stderr, "[%s] %s\n", tag.c_str(), message.c_str());
}
} // namespace

void logLine(const std::string& tag, const std::string& message)
{
    logAt(LogLevel::Warning, tag, message);
}

void logDebug(const std::string& tag, const std::string& message)
{
    logAt(LogLevel::Debug, tag, message);
}

void logInfo(const std::string& tag, const std::string& message)
{
    logAt(LogLevel::Info, tag, message);
}

void logError(const std::string& tag, const std::string& message)
{
    logAt(LogLevel::Error, tag, message);
}

void setLogLevel(LogLevel lowest)
{
    g_lowestLevel.store(static_cast<int>(lowest), std::memory_order_relaxed);
}

void setLogEnabled(bool enabled)
{
    g_logEnabled.store(enabled, std::memory_order_relaxed);
}

void logFormat(LogLevel level, const char* tag, const char* format, ...)
{
    // Tested before formatting, so a dropped line costs no formatting work.
    if (!shown(level)) {
        return;
    }
    va_list args;
    va_start(args, format);
    // Measuring consumes an argument list, so the first pass uses a copy and leaves args intact
    // for the second.
    va_list copy;
    va_copy(copy, args);
    const int length = std::vsnprintf(nullptr, 0, format, copy);
    va_end(copy);
    std::string message;
    // Zero means empty text and a negative length a formatting error; either way the line is still
    // written, with its tag and no message.
    if (length > 0) {
        // One more than the length, for the terminating null that vsnprintf writes; the message
        // leaves it out.
        std::vector<char> buffer(static_cast<std::size_t>(length) + 1);
        std::vsnprintf(buffer.data(), buffer.size(), format, args);
        message.assign(buffer.data(), static_cast<std::size_t>(length));
    }
    va_end(args);
    logAt(level, tag != nullptr ? tag : "", message);
}

} // namespace engine

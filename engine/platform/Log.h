#pragma once

#include <string>

namespace engine {

// Tagged diagnostic lines on stderr; tests can silence them.
void logLine(const std::string& tag, const std::string& message);
void setLogEnabled(bool enabled);

} // namespace engine

// printf-style: ENGINE_LOG("tag", "format %d", value)
#define ENGINE_LOG(tag, ...) ::engine::logFormat(tag, __VA_ARGS__)

namespace engine {
void logFormat(const char* tag, const char* format, ...) __attribute__((format(printf, 2, 3)));
}

#pragma once

#include <string>

namespace engine {

// How much a line matters; a runner shows warnings and errors unless asked for everything.
enum class LogLevel : int { Debug = 0, Info = 1, Warning = 2, Error = 3 };

// Tagged diagnostic lines on stderr. logLine and ENGINE_LOG write warnings, the level of most
// engine lines (a piece missing or damaged and worked round); the others name their level.
void logLine(const std::string& tag, const std::string& message);
void logDebug(const std::string& tag, const std::string& message);
void logInfo(const std::string& tag, const std::string& message);
void logError(const std::string& tag, const std::string& message);

// Lines below the level are dropped; everything is written until a runner chooses.
void setLogLevel(LogLevel lowest);
// Tests silence every line with false.
void setLogEnabled(bool enabled);

void logFormat(LogLevel level, const char* tag, const char* format, ...) __attribute__((format(printf, 3, 4)));

} // namespace engine

// printf-style: ENGINE_LOG("tag", "format %d", value)
#define ENGINE_LOG(tag, ...) ::engine::logFormat(::engine::LogLevel::Warning, tag, __VA_ARGS__)
#define ENGINE_LOG_DEBUG(tag, ...) ::engine::logFormat(::engine::LogLevel::Debug, tag, __VA_ARGS__)
#define ENGINE_LOG_INFO(tag, ...) ::engine::logFormat(::engine::LogLevel::Info, tag, __VA_ARGS__)
#define ENGINE_LOG_ERROR(tag, ...) ::engine::logFormat(::engine::LogLevel::Error, tag, __VA_ARGS__)

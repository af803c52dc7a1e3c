#pragma once

#include <json/json.h>

#include <string>
#include <vector>

// Whole-file helpers of the tool; every failure comes back as false with a message.
bool readText(const std::string& path, std::string& out, std::string& error);
bool writeText(const std::string& path, const std::string& text, std::string& error);
bool writeBytes(const std::string& path, const std::vector<uint8_t>& bytes, std::string& error);
bool readJson(const std::string& path, Json::Value& out, std::string& error);
bool makeDirs(const std::string& path, std::string& error);
// Regular files directly in dir, sorted by name.
std::vector<std::string> listFiles(const std::string& dir, const std::string& extension);

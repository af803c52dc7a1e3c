/*
 * Gives fuzz targets a private folder and a repeatable engine state, with helpers to place inputs,
 * parse JSON and stop on a broken invariant. The first get() does the whole setup, so it has to
 * run before a target relies on the engine's settings. Normal exit deletes the folder, but a
 * failed check() aborts without running destructors and leaves it there.
 */
#include "tests/fuzz/FuzzWorkspace.h"

#include "engine/platform/Clock.h"
#include "engine/platform/FileSystem.h"
#include "engine/platform/Language.h"
#include "engine/platform/Log.h"
#include "engine/platform/Random.h"

#include <json/reader.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>

namespace fuzz {

namespace fs = std::filesystem;

Workspace& Workspace::get()
{
    static Workspace workspace;
    return workspace;
}

Workspace::Workspace()
{
    // mkdtemp overwrites the six X characters in place, so pattern holds the real folder name
    // afterwards.
    std::string pattern = (fs::temp_directory_path() / "fuzz-XXXXXX").string();
    if (!mkdtemp(pattern.data())) {
        std::perror("mkdtemp");
        std::abort();
    }
    m_root = pattern + "/";
    engine::setLogEnabled(false);
    engine::Clock::getInstance().setManual(1.7e9);
    engine::Language::getInstance().set(engine::LanguageType::English);
    engine::Random::getInstance().seed(1);
    engine::FileSystem& files = engine::FileSystem::getInstance();
    files.setResourceRoot(m_root);
    files.setWritablePath(m_root);
}

Workspace::~Workspace()
{
    // The error_code overload reports failure without throwing, which would end the process inside
    // a destructor.
    std::error_code error;
    fs::remove_all(m_root, error);
}

std::string Workspace::write(const std::string& name, const uint8_t* bytes, std::size_t size) const
{
    const std::string path = m_root + name;
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes), static_cast<std::streamsize>(size));
    // Also catches a file that could not be opened, for instance when name lies in a subfolder
    // that does not exist.
    check(static_cast<bool>(out), "fuzz input written");
    return path;
}

std::string Workspace::write(const std::string& name, const std::string& text) const
{
    return write(name, reinterpret_cast<const uint8_t*>(text.data()), text.size());
}

void Workspace::clear(std::initializer_list<const char*> keep) const
{
    std::error_code error;
    for (const fs::directory_entry& entry : fs::directory_iterator(m_root, error)) {
        const std::string name = entry.path().filename().string();
        // Only names directly under the root are compared, so a kept folder keeps all its
        // contents.
        if (std::find(keep.begin(), keep.end(), name) == keep.end()) {
            fs::remove_all(entry.path(), error);
        }
    }
}

Json::Value readJson(const std::string& text)
{
    Json::CharReaderBuilder builder;
    const std::unique_ptr<Json::CharReader> reader(builder.newCharReader());
    Json::Value root;
    std::string errors;
    try {
        if (reader->parse(text.data(), text.data() + text.size(), &root, &errors)) {
            return root;
        }
    } catch (const Json::Exception&) {
    }
    return Json::Value();
}

void check(bool condition, const char* what)
{
    if (!condition) {
        std::fprintf(stderr, "fuzz check failed: %s\n", what);
        std::abort();
    }
}

} // namespace fuzz

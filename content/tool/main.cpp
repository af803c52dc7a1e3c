// Builds the content pack: content/ sources in, the resource tree of the game's search paths out.
//
//     content_tool <content dir> <res dir> [--preview <dir>]
//     content_tool --scaling <dir>       (the scaling benchmark's generated stages)

#include "content/tool/Files.h"
#include "content/tool/MapGen.h"
#include "content/tool/Pictures.h"
#include "content/tool/ScalingStages.h"
#include "content/tool/StageGen.h"
#include "content/tool/Tables.h"
#include "content/tool/Wav.h"
#include "game/data/Csv.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <string>

namespace fs = std::filesystem;

namespace {

bool buildTables(const std::string& src, const std::string& res, std::string& error)
{
    for (const std::string& name : listFiles(src + "/csv", ".csv")) {
        std::string text;
        if (!readText(src + "/csv/" + name, text, error) || !writeTable(res + "/csv", name, text, error))
            return false;
    }
    return true;
}

// Files of one source folder installed under another extension.
bool install(const std::string& from, const std::string& extension, const std::string& to,
             const std::string& newExtension, std::string& error)
{
    for (const std::string& name : listFiles(from, extension)) {
        Json::Value check;
        std::string text;
        // Every file must parse: a broken one would only show as an empty screen.
        if (!readJson(from + "/" + name, check, error) || !readText(from + "/" + name, text, error))
            return false;
        const std::string stem = fs::path(name).stem().string();
        if (!writeText(to + "/" + stem + newExtension, text, error))
            return false;
    }
    return true;
}

// Every file of a source folder holds one object; their members join into one, and a member
// that two files define is an error (one file would silently win). The members named in
// "nested" are objects that join member by member, and a sheet named in several files gets the
// frames of all of them, so each screen's pictures can live in a file of its own.
bool joinMember(const Json::Value& value, bool frames, Json::Value& target, const std::string& where,
                std::string& error)
{
    if (frames && target.isObject() && value.isObject()) {
        for (const std::string& frame : value.getMemberNames())
            if (!joinMember(value[frame], false, target[frame], where + "/" + frame, error))
                return false;
        return true;
    }
    if (!target.isNull()) {
        error = where + " is defined twice";
        return false;
    }
    target = value;
    return true;
}

bool joinJson(const std::string& dir, const std::vector<std::string>& nested, Json::Value& out, std::string& error)
{
    out = Json::Value(Json::objectValue);
    for (const std::string& name : listFiles(dir, ".json")) {
        Json::Value part;
        if (!readJson(dir + "/" + name, part, error))
            return false;
        const std::string where = dir + "/" + name + ": ";
        if (!part.isObject()) {
            error = where + "not an object";
            return false;
        }
        for (const std::string& key : part.getMemberNames()) {
            if (std::find(nested.begin(), nested.end(), key) == nested.end()) {
                if (!joinMember(part[key], false, out[key], where + key, error))
                    return false;
                continue;
            }
            for (const std::string& member : part[key].getMemberNames())
                if (!joinMember(part[key][member], key == "sheets", out[key][member], where + member, error))
                    return false;
        }
    }
    return true;
}

bool buildSounds(const std::string& src, const std::string& res, std::string& error)
{
    Json::Value sounds;
    if (!joinJson(src + "/sounds", {}, sounds, error))
        return false;
    for (const std::string& name : sounds.getMemberNames())
        if (!writeWav(sounds[name], res + "/sound/" + name, error))
            return false;
    return true;
}

// Display colours of the colour table, for the stage previews and the collection's pictures.
Json::Value previewColours(const std::string& src)
{
    Json::Value colours(Json::objectValue);
    std::string text, error;
    if (!readText(src + "/csv/GameColor.csv", text, error))
        return colours;
    Csv csv;
    csv.parse(withCrLf(text));
    csv.setHeader();
    for (unsigned row = 1; row < csv.size(); ++row) {
        const Row& r = csv[row];
        char hex[8];
        std::snprintf(hex, sizeof hex, "#%02x%02x%02x", std::stoi(r["ColorR"]) & 255, std::stoi(r["ColorG"]) & 255,
                      std::stoi(r["ColorB"]) & 255);
        colours[r["ID"]] = hex;
    }
    return colours;
}

bool buildStages(const std::string& src, const std::string& res, const std::string& preview, std::string& error)
{
    const Json::Value colours = previewColours(src);
    const StageOutput out{res + "/csv", res + "/res/texture", res + "/layout/stage", preview};
    for (const std::string& name : listFiles(src + "/stages", ".json")) {
        // stage_CC_HH_SS.json
        const std::string stem = fs::path(name).stem().string();
        if (stem.rfind("stage_", 0) != 0 || stem.size() != 14) {
            error = name + ": a stage file is named stage_CC_HH_SS.json";
            return false;
        }
        Json::Value definition;
        if (!readJson(src + "/stages/" + name, definition, error))
            return false;
        if (!buildStage(stem.substr(6), definition, colours, out, error)) {
            error = name + ": " + error;
            return false;
        }
    }
    return true;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc < 3) {
        std::fprintf(stderr,
                     "usage: %s <content dir> <res dir> [--preview <dir>]\n"
                     "       %s --scaling <dir>\n",
                     argv[0], argv[0]);
        return 2;
    }
    if (std::string(argv[1]) == "--scaling") {
        std::string error;
        if (!buildScalingStages(argv[2], error)) {
            std::fprintf(stderr, "content_tool: %s\n", error.c_str());
            return 1;
        }
        return 0;
    }
    const std::string src = argv[1];
    const std::string res = argv[2];
    std::string preview;
    for (int i = 3; i + 1 < argc; i += 2) {
        if (std::string(argv[i]) == "--preview")
            preview = argv[i + 1];
    }
    // Start from an empty tree so that a file dropped from the sources leaves the pack too
    // (the fonts, cut by a build step of their own, stay).
    for (const char* folder : {"csv", "json", "sound", "res", "layout"}) {
        std::error_code code;
        fs::remove_all(res + "/" + folder, code);
    }
    std::string error;
    Json::Value pictures;
    const PictureSources sources{src + "/stages", previewColours(src)};
    const bool ok =
        buildTables(src, res, error) && install(src + "/layouts", ".json", res + "/layout/ui", ".csb", error) &&
        install(src + "/particles", ".json", res + "/layout/particle", ".plist", error) &&
        install(src + "/json", ".json", res + "/json", ".json", error) &&
        joinJson(src + "/pictures", {"pictures", "sheets"}, pictures, error) &&
        buildMap(src, res + "/layout/ui", pictures, error) && buildPictures(pictures, sources, res, error) &&
        buildSounds(src, res, error) && buildStages(src, res, preview, error) && makeDirs(res + "/json/tips", error);
    if (!ok) {
        std::fprintf(stderr, "content_tool: %s\n", error.c_str());
        return 1;
    }
    return 0;
}

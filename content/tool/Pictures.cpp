#include "content/tool/Pictures.h"

#include "content/tool/Files.h"
#include "content/tool/Shape.h"
#include "content/tool/Sheet.h"

#include <filesystem>

bool drawPicture(const Json::Value& definition, Raster& out, std::string& error)
{
    const Json::Value& size = definition["size"];
    if (!size.isArray() || size.size() != 2 || size[0].asInt() <= 0 || size[1].asInt() <= 0) {
        error = "a picture needs a positive \"size\"";
        return false;
    }
    out = Raster(size[0].asInt(), size[1].asInt());
    for (const Json::Value& op : definition["draw"]) {
        if (op.isMember("gradient")) {
            Rgba top, bottom;
            if (!parseColour(op["gradient"][0].asString(), top) || !parseColour(op["gradient"][1].asString(), bottom)) {
                error = "a gradient needs two colours";
                return false;
            }
            out.verticalGradient(top, bottom);
            continue;
        }
        Shape shape;
        Rgba colour;
        if (!parseShape(op["shape"], shape, error))
            return false;
        if (!parseColour(op["colour"].asString(), colour)) {
            error = "bad colour \"" + op["colour"].asString() + "\"";
            return false;
        }
        out.fillShape(shape.inside, colour, shape.left, shape.top, shape.right + 1, shape.bottom + 1);
    }
    return true;
}

bool buildPictures(const Json::Value& list, const std::string& outDir, std::string& error)
{
    const Json::Value& pictures = list["pictures"];
    for (const std::string& name : pictures.getMemberNames()) {
        Raster picture(1, 1);
        if (!drawPicture(pictures[name], picture, error)) {
            error = name + ": " + error;
            return false;
        }
        const std::string path = outDir + "/" + name;
        if (!makeDirs(std::filesystem::path(path).parent_path().string(), error))
            return false;
        if (!picture.savePng(path)) {
            error = "cannot write " + path;
            return false;
        }
    }
    const Json::Value& sheets = list["sheets"];
    for (const std::string& name : sheets.getMemberNames()) {
        Sheet sheet;
        const Json::Value& frames = sheets[name];
        for (const std::string& frame : frames.getMemberNames()) {
            Raster picture(1, 1);
            if (!drawPicture(frames[frame], picture, error)) {
                error = name + "/" + frame + ": " + error;
                return false;
            }
            sheet.add(frame, std::move(picture));
        }
        const std::filesystem::path path = std::filesystem::path(outDir) / name;
        if (!makeDirs(path.parent_path().string(), error) ||
            !sheet.write(path.parent_path().string(), path.filename().string(), error))
            return false;
    }
    return true;
}

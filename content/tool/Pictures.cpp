/*
 * Paints pictures described in JSON and writes them as loose PNG files and as sheets.
 * buildPictures walks the list, drawPicture starts a fresh Raster and runs the ops on it in order,
 * and drawStage handles the op that needs a stage definition from disk. On failure the stage,
 * picture or frame name is put in front of the message on the way up, as in "res/x.png: stage
 * 01_02_03: ...". Work stops at the first failure, and files written before it stay on disk.
 */
#include "content/tool/Pictures.h"

#include "content/tool/Files.h"
#include "content/tool/Shape.h"
#include "content/tool/Sheet.h"
#include "content/tool/StageCells.h"

#include <algorithm>
#include <cmath>
#include <filesystem>

namespace {

// A stage's picture in its solved colour, fitted into the box and centred there, over what
// the picture holds already.
bool drawStage(const Json::Value& op, const PictureSources& sources, Raster& out, std::string& error)
{
    const std::string key = op["stage"].asString();
    Json::Value definition;
    StagePlan plan;
    if (!readJson(sources.stagesDir + "/stage_" + key + ".json", definition, error) ||
        !readStagePlan(definition, plan, error)) {
        error = "stage " + key + ": " + error;
        return false;
    }
    Rgba colour;
    // An id the colour table lacks reads as null, which parseColour refuses by its length, so one
    // test covers both a missing and a malformed colour.
    if (!op["solved"].isString() || !parseColour(sources.colours[op["solved"].asString()].asString(), colour)) {
        error = "stage " + key + ": \"solved\" names no colour of the colour table";
        return false;
    }
    const Json::Value& box = op["box"];
    // Sizes are tested as doubles before asInt truncates them, so 0.5 is refused here instead of
    // becoming a width of 0.
    if (!box.isArray() || box.size() != 4 || box[2].asDouble() < 1 || box[3].asDouble() < 1) {
        error = "stage " + key + ": \"box\" is [left, top, w, h]";
        return false;
    }
    const int left = box[0].asInt(), top = box[1].asInt();
    const int width = box[2].asInt(), height = box[3].asInt();
    // The smaller ratio keeps the whole stage in the box undistorted. Each origin is minus half
    // the spare room, converted from pixels to plan units: a 600 by 600 plan in a 300 by 200 box
    // gets scale 1/3 and is 200 wide, leaving 50 pixels each side, so originX is -150 and originY
    // is 0.
    const double scale = std::min(double(width) / plan.width, double(height) / plan.height);
    const double originX = -(width - plan.width * scale) / 2 / scale;
    const double originY = -(height - plan.height * scale) / 2 / scale;
    const std::vector<CellPixel> cells = cutCells(plan, width, height, scale, originX, originY);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const CellPixel& cell = cells[static_cast<std::size_t>(y) * width + x];
            const int px = left + x, py = top + y;
            // The box may hang over the picture's edge and Raster::at checks no bounds, so
            // clipping happens here. Skipping zero alpha also keeps outA above zero for the
            // divisions below.
            if (cell.owner < 0 || cell.alpha <= 0 || px < 0 || py < 0 || px >= out.width() || py >= out.height())
                continue;
            Rgba& d = out.at(px, py);
            const float a = cell.alpha;
            const float outA = a + d.a * (1 - a);
            d.r = (colour.r * cell.shade * a + d.r * d.a * (1 - a)) / outA;
            d.g = (colour.g * cell.shade * a + d.g * d.a * (1 - a)) / outA;
            d.b = (colour.b * cell.shade * a + d.b * d.a * (1 - a)) / outA;
            d.a = outA;
        }
    }
    return true;
}

} // namespace

bool drawPicture(const Json::Value& definition, const PictureSources& sources, Raster& out, std::string& error)
{
    const Json::Value& size = definition["size"];
    if (!size.isArray() || size.size() != 2 || size[0].asInt() <= 0 || size[1].asInt() <= 0) {
        error = "a picture needs a positive \"size\"";
        return false;
    }
    // Replaces whatever the caller passed in, which is why buildPictures can hand over a 1 by 1
    // placeholder. If a later op fails, out is left partly painted.
    out = Raster(size[0].asInt(), size[1].asInt());
    for (const Json::Value& op : definition["draw"]) {
        // A gradient overwrites every pixel, so it wipes out the ops listed before it.
        if (op.isMember("gradient")) {
            Rgba top, bottom;
            if (!parseColour(op["gradient"][0].asString(), top) || !parseColour(op["gradient"][1].asString(), bottom)) {
                error = "a gradient needs two colours";
                return false;
            }
            out.verticalGradient(top, bottom);
            continue;
        }
        if (op.isMember("stage")) {
            if (!drawStage(op, sources, out, error))
                return false;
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
        // fillShape stops short of its end column and row, so the +1 keeps the pixels that the
        // right and bottom edges fall in: with right at 10, column 10 is still tested.
        out.fillShape(shape.inside, colour, shape.left, shape.top, shape.right + 1, shape.bottom + 1);
    }
    return true;
}

bool buildPictures(const Json::Value& list, const PictureSources& sources, const std::string& outDir,
                   std::string& error)
{
    const Json::Value& pictures = list["pictures"];
    for (const std::string& name : pictures.getMemberNames()) {
        Raster picture(1, 1);
        if (!drawPicture(pictures[name], sources, picture, error)) {
            error = name + ": " + error;
            return false;
        }
        const std::string path = outDir + "/" + name;
        // A name may contain folders, and savePng does not create them.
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
            if (!drawPicture(frames[frame], sources, picture, error)) {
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

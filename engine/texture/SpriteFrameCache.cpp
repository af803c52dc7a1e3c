/*
 * Turns JSON frame lists into named frames on textures from TextureCache and hands them out by
 * name. Adding a list resolves its full path, parses it, picks the texture and creates a frame for
 * each valid entry; preloading takes the same first steps but ends in an asynchronous texture
 * request. Loaded lists and the list stored with a frame are both identified by full path. The
 * removal functions also clear the loaded mark, which is what lets a later add read the file
 * again.
 */
#include "engine/texture/SpriteFrameCache.h"

#include "engine/platform/FileSystem.h"
#include "engine/platform/Log.h"
#include "engine/texture/SpriteFrame.h"
#include "engine/texture/Texture.h"
#include "engine/texture/TextureCache.h"

#include <json/json.h>

#include <memory>
#include <optional>

namespace engine {

namespace {

const char* TAG = "SpriteFrameCache";

// Keeps the trailing slash, so that a file name can be appended directly: "ui/menu.plist" gives
// "ui/", and a bare "menu.plist" gives an empty string.
std::string folderOf(const std::string& path)
{
    const auto slash = path.rfind('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

std::string withPngExtension(const std::string& name)
{
    const auto dot = name.rfind('.');
    const auto slash = name.rfind('/');
    // A dot counts only after the last slash: "menu.plist" becomes "menu.png", while "v1.2/menu"
    // has its dot in the folder and becomes "v1.2/menu.png".
    const bool hasExtension = dot != std::string::npos && (slash == std::string::npos || dot > slash);
    return (hasExtension ? name.substr(0, dot) : name) + ".png";
}

bool parseJson(const std::string& text, Json::Value& out)
{
    Json::CharReaderBuilder builder;
    std::unique_ptr<Json::CharReader> reader(builder.newCharReader());
    std::string errors;
    // The reader throws, rather than fails, on nesting deeper than its stack limit.
    try {
        return reader->parse(text.data(), text.data() + text.size(), &out, &errors);
    } catch (const Json::Exception&) {
        return false;
    }
}

// A missing key takes fallback; without one the key is required. False for a non-integer.
bool readInt(const Json::Value& frame, const char* key, std::optional<int> fallback, int& out)
{
    const Json::Value& value = frame[key];
    // Tests whether a fallback was given, not its value, so a fallback of 0 counts. An explicit
    // null is treated like a missing key; without a fallback it fails the isInt test below.
    if (value.isNull() && fallback) {
        out = *fallback;
        return true;
    }
    if (!value.isInt()) {
        return false;
    }
    out = value.asInt();
    return true;
}

} // namespace

SpriteFrameCache& SpriteFrameCache::getInstance()
{
    static SpriteFrameCache instance;
    return instance;
}

SpriteFrameCache::~SpriteFrameCache()
{
    removeSpriteFrames();
}

// Unlike listPathOf, logs nothing when the name does not resolve and falls back to the name
// itself, so a list given by its full path can still be matched after its file is gone.
std::string SpriteFrameCache::listKey(const std::string& name) const
{
    const std::string fullPath = FileSystem::getInstance().fullPathForFilename(name);
    return fullPath.empty() ? name : fullPath;
}

std::string SpriteFrameCache::listPathOf(const std::string& name)
{
    const std::string listPath = FileSystem::getInstance().fullPathForFilename(name);
    if (listPath.empty()) {
        logLine(TAG, "frame list not found: " + name);
    }
    return listPath;
}

bool SpriteFrameCache::parseList(const std::string& listPath, Json::Value& parsed)
{
    // The const reference matters: jsoncpp's const operator[] yields null for a missing key, where
    // the non-const one would insert it. isObject is tested before indexing because a string key
    // on an array, say, throws.
    const Json::Value& root = parsed;
    if (!parseJson(FileSystem::getInstance().getStringFromFile(listPath), parsed) || !root.isObject() ||
        !root["frames"].isObject() || !(root["texture"].isNull() || root["texture"].isString())) {
        logLine(TAG, "not a frame list: " + listPath);
        return false;
    }
    return true;
}

std::string SpriteFrameCache::texturePath(const std::string& name, const std::string& listPath, const Json::Value& root)
{
    // For "menu.plist" found at "/res/ui/menu.plist" with no texture entry, this tries
    // "/res/ui/menu.png" and otherwise returns "menu.png" for the texture cache to resolve.
    const std::string textureName = root["texture"].isString() ? root["texture"].asString() : withPngExtension(name);
    const std::string besideList = folderOf(listPath) + textureName;
    return FileSystem::getInstance().isFileExist(besideList) ? besideList : textureName;
}

void SpriteFrameCache::addSpriteFramesWithFile(const std::string& name)
{
    const std::string listPath = listPathOf(name);
    if (listPath.empty() || m_loadedLists.count(listPath)) {
        return;
    }
    Json::Value parsed;
    if (!parseList(listPath, parsed)) {
        return;
    }
    const Json::Value& root = parsed;
    const std::string textureFile = texturePath(name, listPath, root);
    Texture* texture = TextureCache::getInstance().addImage(textureFile);
    // Leaves before the list is marked as loaded, so a later call tries again.
    if (!texture) {
        logLine(TAG, "texture " + textureFile + " of " + listPath + " not loaded");
        return;
    }

    const Json::Value& frames = root["frames"];
    for (const std::string& frameName : frames.getMemberNames()) {
        const Json::Value& def = frames[frameName];
        int x = 0, y = 0, w = 0, h = 0, offsetX = 0, offsetY = 0, sourceW = 0, sourceH = 0;
        // The chain runs left to right, so w and h are already read when they serve as fallbacks
        // for the source size. The bounds test below subtracts x from the width rather than adding
        // w to x, which cannot overflow once x is known not to be negative: in a texture 256 wide,
        // x = 200 allows w up to 56.
        const bool valid = def.isObject() && readInt(def, "x", {}, x) && readInt(def, "y", {}, y) &&
                           readInt(def, "w", {}, w) && readInt(def, "h", {}, h) &&
                           readInt(def, "offsetX", 0, offsetX) && readInt(def, "offsetY", 0, offsetY) &&
                           readInt(def, "sourceW", w, sourceW) && readInt(def, "sourceH", h, sourceH);
        // Whole inside the texture, so the renderer never reads past its pixels.
        if (!valid || x < 0 || y < 0 || w <= 0 || h <= 0 || w > texture->getWidth() - x ||
            h > texture->getHeight() - y) {
            logLine(TAG, "frame " + frameName + " of " + listPath + " skipped: bad rectangle");
            continue;
        }
        // The reference that comes with new becomes the cache's own, hence no autorelease.
        auto* frame = new SpriteFrame(texture, Rect(float(x), float(y), float(w), float(h)),
                                      Vec2(float(offsetX), float(offsetY)), Size(float(sourceW), float(sourceH)));
        auto [it, added] = m_frames.try_emplace(frameName, Entry{frame, listPath});
        // The name was already taken. The newer frame wins and the entry passes to this list, so
        // removing the list that held the name before no longer drops it.
        if (!added) {
            it->second.frame->release();
            it->second = Entry{frame, listPath};
        }
    }
    m_loadedLists.insert(listPath);
}

bool SpriteFrameCache::isSpriteFramesWithFileLoaded(const std::string& name) const
{
    return m_loadedLists.count(listKey(name)) > 0;
}

void SpriteFrameCache::loadTextureAsync(const std::string& name)
{
    const std::string listPath = listPathOf(name);
    if (listPath.empty() || m_loadedLists.count(listPath)) {
        return;
    }
    Json::Value root;
    if (parseList(listPath, root)) {
        // The callback has nothing to do, as the texture cache keeps the result. The list is not
        // marked as loaded, so adding it later still creates its frames.
        TextureCache::getInstance().addImageAsync(texturePath(name, listPath, root), [](Texture*) {});
    }
}

// The pointer is borrowed: a caller that needs the frame beyond its removal from the cache must
// retain it.
SpriteFrame* SpriteFrameCache::getSpriteFrameByName(const std::string& name) const
{
    const auto it = m_frames.find(name);
    if (it == m_frames.end()) {
        // Screens look the same frames up on every build: one line a name is enough.
        if (m_unknownNames.insert(name).second)
            logLine(TAG, "no sprite frame named " + name);
        return nullptr;
    }
    return it->second.frame;
}

void SpriteFrameCache::removeSpriteFrames()
{
    // Both members are emptied before the first release, so anything that runs while a frame is
    // destroyed finds the cache already empty.
    std::map<std::string, Entry> frames;
    frames.swap(m_frames);
    m_loadedLists.clear();
    for (auto& [name, entry] : frames) {
        entry.frame->release();
    }
}

void SpriteFrameCache::removeSpriteFramesFromFile(const std::string& name)
{
    const std::string key = listKey(name);
    m_loadedLists.erase(key);
    for (auto it = m_frames.begin(); it != m_frames.end();) {
        if (it->second.list == key) {
            it->second.frame->release();
            it = m_frames.erase(it);
        } else {
            ++it;
        }
    }
}

void SpriteFrameCache::removeUnusedSpriteFrames()
{
    for (auto it = m_frames.begin(); it != m_frames.end();) {
        // A count of 1 is the cache's own reference. The list is unmarked even if other frames of
        // it stay, so that adding it again brings the dropped ones back; that also replaces the
        // staying frames in the cache, while their holders keep the old objects.
        if (it->second.frame->getReferenceCount() == 1) {
            m_loadedLists.erase(it->second.list);
            it->second.frame->release();
            it = m_frames.erase(it);
        } else {
            ++it;
        }
    }
}

} // namespace engine

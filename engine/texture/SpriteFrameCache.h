#pragma once

#include <map>
#include <set>
#include <string>

namespace Json {
class Value;
}

namespace engine {

class SpriteFrame;

// Frames by name, read from frame lists in our JSON format (FRAMES.md) stored under ".plist"
// names. The cache holds one reference to each frame; a removed frame lives on in whoever
// retains it. Main thread only.
class SpriteFrameCache {
public:
    static SpriteFrameCache& getInstance();
    ~SpriteFrameCache();
    SpriteFrameCache(const SpriteFrameCache&) = delete;
    SpriteFrameCache& operator=(const SpriteFrameCache&) = delete;

    // Adds the frames of the list name (through the search paths) on its texture, which comes
    // from the texture cache: taken from the list's own folder when it is there, else through
    // the search paths. A list already loaded is not read again. A missing or malformed list,
    // a missing texture, or a frame that does not lie inside its texture is logged and skipped.
    void addSpriteFramesWithFile(const std::string& name);
    bool isSpriteFramesWithFileLoaded(const std::string& name) const;
    // Decodes the texture of the list name (found as addSpriteFramesWithFile finds it) on the
    // texture cache's worker, so that adding the list later takes it from the cache instead of
    // decoding on the main thread. Adds no frame. A list that is missing or malformed is logged.
    void loadTextureAsync(const std::string& name);

    // Null for a name the cache does not hold (logged the first time for each name).
    SpriteFrame* getSpriteFrameByName(const std::string& name) const;

    void removeSpriteFrames();
    void removeSpriteFramesFromFile(const std::string& name);
    // Drops the frames that nothing but the cache retains; their lists count as not loaded.
    void removeUnusedSpriteFrames();

private:
    struct Entry {
        SpriteFrame* frame;
        std::string list; // full path of the list it came from
    };

    SpriteFrameCache() = default;
    std::string listKey(const std::string& name) const;
    // The list's full path; empty, logged, when it is missing.
    static std::string listPathOf(const std::string& name);
    // False, logged, when the file is not a frame list.
    static bool parseList(const std::string& listPath, Json::Value& root);
    // The name the texture cache takes for the list's texture.
    static std::string texturePath(const std::string& name, const std::string& listPath, const Json::Value& root);

    std::map<std::string, Entry> m_frames;
    std::set<std::string> m_loadedLists;
    // Names looked up and not found, each logged once (a const lookup records them).
    mutable std::set<std::string> m_unknownNames;
};

} // namespace engine

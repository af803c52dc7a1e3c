#pragma once

#include "engine/texture/PixelBuffer.h"

#include <list>
#include <string>
#include <vector>

// The picture groups of "textures.csv" (plain, search paths), loaded one after another in the
// background; "NOTIFICATION_RES_ASYNC_OVER" is posted when a list of groups is done.
class TexturesMgr {
public:
    // One row: ID (the image is ID + ".png", the frame list ID + ".plist"), Type ("plist" for
    // a sprite sheet) and Format ("RGBA4444", else 8 bits per channel). All empty for an id
    // that is not in the table.
    struct TextureDef {
        std::string ID;
        std::string Type;
        std::string Format;
    };

    // Built on first call, never freed.
    static TexturesMgr* getInstance();
    // The rows of "textures.csv", as the manager is built from them.
    static std::vector<TextureDef> readDefs();

    // A copy of the first definition with that ID, else the empty definition.
    TextureDef getDef(const std::string& id);
    // Replaces the queue by the groups of ids and starts the first. An empty list is done at
    // once. A list given while another is still loading replaces it: the loads under way are
    // cancelled and the pixel format from before that list is the one restored at the end.
    void load(std::vector<std::string> ids);
    // Loads the front group asynchronously (nothing when the queue is empty).
    void startAsync();
    // Completion of the front group, called back by the texture cache on the main thread.
    void asyncOver();
    // The watchdog, stepped by the loading screen every frame: a group that takes more than
    // 10 s is reported with a message box and started again.
    void step(float dt);
    // Whether the queue holds a group with that ID. Nothing calls it.
    bool isContainTexture(const std::string& id);

private:
    TexturesMgr();
    // Restores the pixel format, logs and posts the notification.
    void allFinished();

    std::vector<TextureDef> m_defs;
    std::list<TextureDef> m_loadQueue;
    bool m_isLoading = false;
    float m_elapsed = 0;
    // The engine's default pixel format as it was when the last load began.
    engine::PixelFormat m_pixelFormat = engine::PixelFormat::RGBA8888;
};

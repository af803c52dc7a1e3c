/*
 * Works through a queue of texture groups: load fills it, startAsync requests the front group's
 * image, and asyncOver removes the finished front and starts the next or ends the list. Each
 * request first changes the engine-wide default pixel format, which allFinished puts back at the
 * end. step has to be called regularly, as it alone adds up the waiting time.
 */
#include "game/resources/TexturesMgr.h"

#include "engine/platform/Log.h"
#include "engine/platform/MessageBox.h"
#include "engine/platform/NotificationCenter.h"
#include "engine/texture/SpriteFrameCache.h"
#include "engine/texture/Texture.h"
#include "engine/texture/TextureCache.h"
#include "game/data/GameConstants.h"
#include "game/data/TableReader.h"

namespace {

const char* TAG = "TexturesMgr";
constexpr float WATCHDOG_SECONDS = 10;

} // namespace

TexturesMgr* TexturesMgr::getInstance()
{
    static TexturesMgr* instance = new TexturesMgr();
    return instance;
}

TexturesMgr::TexturesMgr() : m_defs(readDefs()) {}

std::vector<TexturesMgr::TextureDef> TexturesMgr::readDefs()
{
    std::vector<TextureDef> defs;
    const TableReader table = TableReader::load("textures.csv", false, TableReader::OPTIONAL, {"ID", "Type", "Format"});
    for (unsigned row = 1; row < table.size(); ++row) {
        defs.push_back({table.cell(row, "ID"), table.cell(row, "Type"), table.cell(row, "Format")});
    }
    return defs;
}

TexturesMgr::TextureDef TexturesMgr::getDef(const std::string& id)
{
    for (const TextureDef& def : m_defs) {
        if (def.ID == id) {
            return def;
        }
    }
    return TextureDef();
}

void TexturesMgr::load(std::vector<std::string> ids)
{
    if (m_isLoading) {
        // The completion still to come belongs to the list being replaced; it must not be
        // taken for the new front's. The format now is that list's own, not the caller's.
        engine::TextureCache::getInstance().unbindAllImageAsync();
        m_isLoading = false;
    } else {
        // Saved only when no load is under way, because startAsync overwrites the engine's default
        // for each group.
        m_pixelFormat = engine::Texture::getDefaultAlphaPixelFormat();
    }
    m_loadQueue.clear();
    for (const std::string& id : ids) {
        m_loadQueue.push_back(getDef(id));
    }
    if (m_loadQueue.empty()) {
        // With no ids the notification is posted before load returns.
        allFinished();
        return;
    }
    startAsync();
}

void TexturesMgr::startAsync()
{
    if (m_loadQueue.empty()) {
        return;
    }
    const TextureDef& def = m_loadQueue.front();
    m_isLoading = true;
    // The time limit applies to each group, not to the whole list.
    m_elapsed = 0;
    engine::Texture::setDefaultAlphaPixelFormat(def.Format == "RGBA4444" ? engine::PixelFormat::RGBA4444
                                                                         : engine::PixelFormat::RGBA8888);
    // The copy keeps the id usable for the log line even if the callback runs before addImageAsync
    // returns and pops the front that def refers to.
    const std::string id = def.ID;
    engine::TextureCache::getInstance().addImageAsync(id + ".png", [this](engine::Texture*) { asyncOver(); });
    ENGINE_LOG_DEBUG(TAG, "------  startAsync %s ------ ", id.c_str());
}

void TexturesMgr::asyncOver()
{
    m_isLoading = false;
    const TextureDef front = m_loadQueue.front();
    if (front.Type == "plist") {
        engine::SpriteFrameCache::getInstance().addSpriteFramesWithFile(front.ID + ".plist");
    }
    m_loadQueue.pop_front();
    if (!m_loadQueue.empty()) {
        startAsync();
    } else {
        allFinished();
    }
}

void TexturesMgr::allFinished()
{
    // Restored before the post, so that whoever reacts to the notification finds the earlier
    // format in force.
    engine::Texture::setDefaultAlphaPixelFormat(m_pixelFormat);
    ENGINE_LOG_DEBUG(TAG, "------ all async finish ------");
    engine::NotificationCenter::getInstance().post(NOTIFICATION_RES_ASYNC_OVER);
}

void TexturesMgr::step(float dt)
{
    if (!m_isLoading) {
        return;
    }
    m_elapsed += dt;
    // The limit itself is still allowed: with a dt of 0.5 the sum is 10.0 after 20 steps, and the
    // 21st step reports the group.
    if (m_elapsed > WATCHDOG_SECONDS && !m_loadQueue.empty()) {
        engine::showMessageBox("loading error", m_loadQueue.front().ID);
        // The old request is dropped first; its late completion would otherwise pop a front that
        // is being loaded again.
        engine::TextureCache::getInstance().unbindAllImageAsync();
        startAsync();
    }
}

bool TexturesMgr::isContainTexture(const std::string& id)
{
    for (const TextureDef& def : m_loadQueue) {
        if (def.ID == id) {
            return true;
        }
    }
    return false;
}

/*
 * Loads PNG files into textures keyed by full path, either inside the call or through a single
 * worker thread started by the first asynchronous request that needs a decode. Such a request
 * leaves its callback in m_loading and a job in m_queue; the worker reads, decodes and converts,
 * then posts finish to the main thread, which makes the texture and runs the callbacks. Texture
 * objects, their reference counts and both maps are therefore touched on the main thread alone,
 * and the mutex has to cover only the queue and its two flags.
 */
#include "engine/texture/TextureCache.h"

#include "engine/core/Ref.h"
#include "engine/platform/FileSystem.h"
#include "engine/platform/Log.h"
#include "engine/platform/MainThreadQueue.h"
#include "engine/texture/PngCodec.h"
#include "engine/texture/Texture.h"

#include <cassert>

namespace engine {

TextureCache& TextureCache::getInstance()
{
    static TextureCache instance;
    return instance;
}

TextureCache::TextureCache()
{
    // The worker posts into the queue until it is joined in the destructor, so the queue is
    // built first and outlives this cache.
    MainThreadQueue::getInstance();
}

TextureCache::~TextureCache()
{
    if (m_worker.joinable()) {
        {
            // Set under the lock so that the worker cannot miss it between testing its condition
            // and going to sleep. Jobs still queued are abandoned undecoded, but one in progress
            // is completed before join returns.
            std::lock_guard<std::mutex> lock(m_mutex);
            m_stopping = true;
        }
        m_wake.notify_all();
        m_worker.join();
    }
    removeAllTextures();
}

Texture* TextureCache::addImage(const std::string& path)
{
    if (Texture* cached = getTextureForKey(path)) {
        return cached;
    }
    const FileSystem& files = FileSystem::getInstance();
    const std::string fullPath = files.fullPathForFilename(path);
    if (fullPath.empty()) {
        logLine("TextureCache", "image not found: " + path);
        return nullptr;
    }
    const Data data = files.getDataFromFile(fullPath);
    auto pixels = std::make_shared<PixelBuffer>();
    if (!pngcodec::decode(data.getBytes(), data.getSize(), *pixels)) {
        logLine("TextureCache", "not a readable PNG: " + fullPath);
        return nullptr;
    }
    const PixelFormat format = Texture::getDefaultAlphaPixelFormat();
    return cacheTexture(Texture::convertForFormat(std::move(pixels), format), format, fullPath);
}

void TextureCache::addImageAsync(const std::string& path, Callback callback)
{
    const std::string fullPath = FileSystem::getInstance().fullPathForFilename(path);
    if (fullPath.empty()) {
        logLine("TextureCache", "image not found: " + path);
        callback(nullptr);
        return;
    }
    if (Texture* cached = getTextureForKey(fullPath)) {
        // Holds the texture through the callback, which may remove it from the cache.
        RefGuard<Texture> guard(cached);
        callback(cached);
        return;
    }
    // The first request for a file creates an entry without a job; later ones find the job set and
    // only add their callback. An entry emptied by unbindAllImageAsync keeps its job, so a new
    // request joins that decode too.
    Loading& loading = m_loading[fullPath];
    loading.callbacks.push_back(std::move(callback));
    if (loading.job) {
        return;
    }
    // The default format is captured here because the worker must not read it: it belongs to the
    // main thread.
    loading.job = std::make_shared<Job>(Job{fullPath, Texture::getDefaultAlphaPixelFormat(), nullptr});
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_queue.push_back(loading.job);
    }
    if (!m_worker.joinable()) {
        m_worker = std::thread([this] { workerLoop(); });
    }
    m_wake.notify_one();
}

void TextureCache::unbindAllImageAsync()
{
    // Clearing the lists cannot reach callbacks that finish has already moved out, so the counter
    // tells a delivery in progress to stop. The entries themselves stay, as each job will still
    // arrive in finish and look for its own.
    ++m_cancelGeneration;
    for (auto& [path, loading] : m_loading) {
        loading.callbacks.clear();
    }
}

void TextureCache::waitUntilDecoded()
{
    std::unique_lock<std::mutex> lock(m_mutex);
    // An empty queue is not enough: the last job may have been taken but still be decoding, which
    // m_busy shows.
    m_idle.wait(lock, [this] { return m_queue.empty() && !m_busy; });
}

void TextureCache::workerLoop()
{
    for (;;) {
        std::shared_ptr<Job> job;
        {
            std::unique_lock<std::mutex> lock(m_mutex);
            m_wake.wait(lock, [this] { return m_stopping || !m_queue.empty(); });
            // Tested before the queue is used, so stopping wins over waiting jobs.
            if (m_stopping) {
                return;
            }
            job = m_queue.front();
            m_queue.pop_front();
            // Set under the same lock as the pop, so a waiter never sees an empty queue and an
            // idle worker while this job is unfinished.
            m_busy = true;
        }

        // The lock is not held while reading and decoding, so the main thread can go on queueing
        // requests.
        const Data data = FileSystem::getInstance().getDataFromFile(job->fullPath);
        auto pixels = std::make_shared<PixelBuffer>();
        if (pngcodec::decode(data.getBytes(), data.getSize(), *pixels)) {
            job->pixels = Texture::convertForFormat(std::move(pixels), job->format);
        }
        // Posted before m_busy is cleared; otherwise waitUntilDecoded could return before the
        // completion was in the queue.
        MainThreadQueue::getInstance().post([this, job] { finish(job); });

        {
            std::lock_guard<std::mutex> lock(m_mutex);
            m_busy = false;
        }
        m_idle.notify_all();
    }
}

void TextureCache::finish(const std::shared_ptr<Job>& job)
{
    auto it = m_loading.find(job->fullPath);
    assert(it != m_loading.end() && it->second.job == job);
    // The callbacks are taken and the entry erased before any of them runs, so a callback may
    // request the same file again and add to m_loading freely.
    std::vector<Callback> callbacks = std::move(it->second.callbacks);
    m_loading.erase(it);
    if (callbacks.empty()) {
        return; // every request for it was cancelled
    }

    Texture* texture = nullptr;
    if (!job->pixels) {
        logLine("TextureCache", "not a readable PNG: " + job->fullPath);
    } else if (!(texture = getTextureForKey(job->fullPath))) {
        // Reached only if addImage has not cached the file in the meantime; if it has, that
        // texture is delivered and these pixels are dropped.
        texture = cacheTexture(job->pixels, job->format, job->fullPath);
    }
    // A callback may empty the cache or cancel the rest of this delivery.
    RefGuard<Texture> guard(texture);
    const uint64_t generation = m_cancelGeneration;
    for (Callback& callback : callbacks) {
        // If the first of three callbacks calls unbindAllImageAsync, the counter no longer matches
        // and the other two are skipped.
        if (m_cancelGeneration != generation) {
            break;
        }
        callback(texture);
    }
}

Texture* TextureCache::cacheTexture(std::shared_ptr<const PixelBuffer> pixels, PixelFormat format,
                                    const std::string& fullPath)
{
    // The new texture's first reference becomes the cache's. Callers must have found the key
    // absent: emplace keeps an existing entry, which would leave this texture without an owner.
    auto* texture = new Texture(std::move(pixels), format, fullPath);
    m_textures.emplace(fullPath, texture);
    return texture;
}

// Tries the key as given first, which spares a full path the file system lookup, then the path it
// resolves to. Returns the end iterator if neither is cached.
std::map<std::string, Texture*>::const_iterator TextureCache::findKey(const std::string& key) const
{
    auto it = m_textures.find(key);
    if (it == m_textures.end()) {
        const std::string fullPath = FileSystem::getInstance().fullPathForFilename(key);
        if (!fullPath.empty()) {
            it = m_textures.find(fullPath);
        }
    }
    return it;
}

Texture* TextureCache::getTextureForKey(const std::string& key) const
{
    const auto it = findKey(key);
    return it == m_textures.end() ? nullptr : it->second;
}

void TextureCache::removeTexture(Texture* texture)
{
    if (!texture) {
        return;
    }
    // Searches by pointer, so a texture that the cache does not hold keeps its reference count
    // unchanged.
    for (auto it = m_textures.begin(); it != m_textures.end(); ++it) {
        if (it->second == texture) {
            m_textures.erase(it);
            texture->release();
            return;
        }
    }
}

void TextureCache::removeTextureForKey(const std::string& key)
{
    const auto it = findKey(key);
    if (it != m_textures.end()) {
        Texture* texture = it->second;
        m_textures.erase(it);
        texture->release();
    }
}

void TextureCache::removeAllTextures()
{
    std::map<std::string, Texture*> textures;
    textures.swap(m_textures);
    for (auto& [path, texture] : textures) {
        texture->release();
    }
}

void TextureCache::removeUnusedTextures()
{
    for (auto it = m_textures.begin(); it != m_textures.end();) {
        // Sprite frames retain their textures, so a texture with frames still in SpriteFrameCache
        // survives this. Unused frames have to be removed first for their textures to go in the
        // same sweep.
        if (it->second->getReferenceCount() == 1) {
            it->second->release();
            it = m_textures.erase(it);
        } else {
            ++it;
        }
    }
}

} // namespace engine

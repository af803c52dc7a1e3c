#pragma once

#include "engine/texture/PixelBuffer.h"

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace engine {

class Texture;

// Textures by full path (the key), loaded at once or on a worker thread. The cache holds one
// reference to each texture; removing a texture only drops that reference, so a texture that
// a sprite or frame still retains lives on. Every function here belongs to the main thread.
class TextureCache {
public:
    using Callback = std::function<void(Texture* texture)>;

    static TextureCache& getInstance();
    ~TextureCache();
    TextureCache(const TextureCache&) = delete;
    TextureCache& operator=(const TextureCache&) = delete;

    // The cached texture of path (a name through the search paths, or an absolute path), else
    // the decoded file under the default pixel format; null (logged) when it is missing or not
    // a PNG.
    Texture* addImage(const std::string& path);

    // Decodes on the worker thread under the default pixel format of this call and delivers the
    // texture through MainThreadQueue (the director runs it after the timers, before drawing);
    // completions run in the order the files were first requested. A cached image, or one
    // that cannot be found, completes at once, inside this call (null when missing). A request
    // for a file already being decoded joins that decode. A file that does not decode delivers
    // null.
    void addImageAsync(const std::string& path, Callback callback);
    // Cancels every pending asynchronous load: none of their callbacks will ever run, even
    // for decodes that have already finished, and their pixels are dropped. A later request
    // for the same file is delivered as usual.
    void unbindAllImageAsync();
    // Blocks until the worker has decoded everything queued so far, so that their completions
    // are waiting in MainThreadQueue: lets tests and the headless runner be exact about the
    // frame on which a load completes.
    void waitUntilDecoded();

    // key: a full path, or a name resolved through the search paths. Null when not cached.
    Texture* getTextureForKey(const std::string& key) const;
    void removeTexture(Texture* texture);
    void removeTextureForKey(const std::string& key);
    void removeAllTextures();
    // Drops the textures that nothing but the cache retains.
    void removeUnusedTextures();

private:
    // Shared with the worker: the worker writes pixels before posting the completion and the
    // main thread reads them only inside it.
    struct Job {
        std::string fullPath;
        PixelFormat format;
        std::shared_ptr<const PixelBuffer> pixels; // null when the file did not decode
    };
    struct Loading {
        std::shared_ptr<Job> job;
        std::vector<Callback> callbacks; // emptied by unbindAllImageAsync
    };

    TextureCache();
    void workerLoop();
    void finish(const std::shared_ptr<Job>& job);
    Texture* cacheTexture(std::shared_ptr<const PixelBuffer> pixels, PixelFormat format, const std::string& fullPath);
    std::map<std::string, Texture*>::const_iterator findKey(const std::string& key) const;

    // Main thread only.
    std::map<std::string, Texture*> m_textures;
    std::map<std::string, Loading> m_loading;
    uint64_t m_cancelGeneration = 0;

    // Shared with the worker, under m_mutex.
    std::mutex m_mutex;
    std::condition_variable m_wake;
    std::condition_variable m_idle;
    std::deque<std::shared_ptr<Job>> m_queue;
    bool m_busy = false;
    bool m_stopping = false;

    std::thread m_worker;
};

} // namespace engine

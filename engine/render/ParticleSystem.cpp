/*
 * Reads a particle effect from JSON, simulates it on every update and draws each live particle as
 * a tinted square, either a picture or a plain fill. create turns the JSON into a Config and
 * passes it to createWithConfig, whose initialisation schedules update. From then on update emits,
 * ages, moves and removes the entries of m_particles, and getDrawnBounds and draw read that list
 * through particleSpace. When emission has stopped and the list is empty, update can also take the
 * node out of its parent.
 */
#include "engine/render/ParticleSystem.h"

#include "engine/platform/FileSystem.h"
#include "engine/platform/Log.h"
#include "engine/platform/Random.h"
#include "engine/render/FramePixels.h"
#include "engine/render/Renderer.h"
#include "engine/texture/SpriteFrame.h"
#include "engine/texture/SpriteFrameCache.h"
#include "engine/texture/Texture.h"
#include "engine/texture/TextureCache.h"

#include <json/json.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <sstream>

namespace engine {

namespace {

constexpr float PI = 3.14159265358979f;

// value + variance × r, r uniform in [-1, 1).
float vary(float value, float variance)
{
    // Without variance no random number is drawn. Otherwise 10 with variance 2 and a draw of 0.75
    // gives 10 + 2 × 0.5 = 11.
    if (variance == 0) {
        return value;
    }
    return value + variance * (Random::getInstance().rand01() * 2 - 1);
}

float number(const Json::Value& root, const char* key, float fallback)
{
    // Reading a missing key from a const value yields null, which is not numeric, so absent and
    // mistyped entries both take the fallback. root must be an object, which create checks
    // beforehand.
    const Json::Value& v = root[key];
    return v.isNumeric() ? v.asFloat() : fallback;
}

Vec2 pair(const Json::Value& root, const char* key, const Vec2& fallback)
{
    const Json::Value& v = root[key];
    // Both entries must be numbers; otherwise the whole pair falls back, not just the bad half.
    if (v.isArray() && v.size() == 2 && v[0].isNumeric() && v[1].isNumeric()) {
        return {v[0].asFloat(), v[1].asFloat()};
    }
    return fallback;
}

void color(const Json::Value& root, const char* key, float (&out)[4])
{
    const Json::Value& v = root[key];
    // An array of the wrong length leaves all four defaults in out, while a single entry that is
    // not a number leaves just its own channel as it was.
    if (!v.isArray() || v.size() != 4) {
        return;
    }
    for (Json::ArrayIndex i = 0; i < 4; ++i) {
        if (v[i].isNumeric()) {
            out[i] = v[i].asFloat();
        }
    }
}

// The particle picture: a sprite frame by name, else a texture file by the search paths or
// beside the particle file.
SpriteFrame* pictureOf(const Json::Value& root, const std::string& particlePath)
{
    const std::string frameName = root["frame"].isString() ? root["frame"].asString() : "";
    if (!frameName.empty()) {
        // A frame name that is not in the cache is no failure: the texture entry is tried next.
        if (SpriteFrame* frame = SpriteFrameCache::getInstance().getSpriteFrameByName(frameName)) {
            return frame;
        }
    }
    const std::string file = root["texture"].isString() ? root["texture"].asString() : "";
    if (file.empty()) {
        return nullptr;
    }
    Texture* texture = nullptr;
    if (!FileSystem::getInstance().fullPathForFilename(file).empty()) {
        texture = TextureCache::getInstance().addImage(file);
    } else {
        const std::size_t slash = particlePath.find_last_of('/');
        if (slash != std::string::npos) {
            // For fx/fire.json and spark.png this tries fx/spark.png. A path without a slash gets
            // no second try.
            texture = TextureCache::getInstance().addImage(particlePath.substr(0, slash + 1) + file);
        }
    }
    if (!texture) {
        ENGINE_LOG("render", "particle picture %s not found", file.c_str());
        // The system is still created without a picture, and its particles are drawn as filled
        // squares when there are no pixels.
        return nullptr;
    }
    return SpriteFrame::create(texture, Rect(0, 0, float(texture->getWidth()), float(texture->getHeight())));
}

} // namespace

ParticleSystem* ParticleSystem::create(const std::string& file)
{
    const std::string path = FileSystem::getInstance().fullPathForFilename(file);
    const std::string text = path.empty() ? "" : FileSystem::getInstance().getStringFromFile(path);
    Json::Value root;
    Json::CharReaderBuilder builder;
    std::string errors;
    std::istringstream in(text);
    bool parsed = false;
    // The reader throws, rather than fails, on nesting deeper than its stack limit.
    try {
        // A file that was not found leaves text empty and ends up in the same error branch as one
        // that does not parse.
        parsed = !text.empty() && Json::parseFromStream(builder, in, &root, &errors);
    } catch (const Json::Exception&) {
    }
    // Valid JSON can also be an array or a bare value, which the lookups by key below cannot read.
    if (!parsed || !root.isObject()) {
        ENGINE_LOG("render", "particle file %s is missing or not a JSON object", file.c_str());
        return nullptr;
    }
    Config config;
    // Room for every particle is taken up front: a file's count is held to what a screen can
    // show (clamped as a float first, which has no int value past the cap to cast from).
    const float asked = number(root, "maxParticles", float(config.maxParticles));
    // A negative count becomes 0, and update then emits nothing.
    config.maxParticles = static_cast<int>(std::clamp(asked, 0.0f, float(MAX_FILE_PARTICLES)));
    if (asked > float(MAX_FILE_PARTICLES)) {
        ENGINE_LOG("render", "particle file %s asks for %g particles: held to %d", file.c_str(), double(asked),
                   MAX_FILE_PARTICLES);
    }
    // Each setting passes its own default as the fallback, so a file need list just what differs.
    // A negative duration means emission does not end by itself.
    config.duration = number(root, "duration", config.duration);
    config.emissionRate = number(root, "emissionRate", config.emissionRate);
    config.life = number(root, "life", config.life);
    config.lifeVariance = number(root, "lifeVariance", config.lifeVariance);
    config.angle = number(root, "angle", config.angle);
    config.angleVariance = number(root, "angleVariance", config.angleVariance);
    config.speed = number(root, "speed", config.speed);
    config.speedVariance = number(root, "speedVariance", config.speedVariance);
    config.gravity = pair(root, "gravity", config.gravity);
    config.positionVariance = pair(root, "positionVariance", config.positionVariance);
    config.startSize = number(root, "startSize", config.startSize);
    config.startSizeVariance = number(root, "startSizeVariance", config.startSizeVariance);
    config.endSize = number(root, "endSize", config.endSize);
    config.endSizeVariance = number(root, "endSizeVariance", config.endSizeVariance);
    color(root, "startColor", config.startColor);
    color(root, "startColorVariance", config.startColorVariance);
    color(root, "endColor", config.endColor);
    color(root, "endColorVariance", config.endColorVariance);
    const std::string type = root["positionType"].isString() ? root["positionType"].asString() : "free";
    // An unknown name is treated as free, the same as a missing one.
    config.positionType = type == "grouped"    ? PositionType::GROUPED
                          : type == "relative" ? PositionType::RELATIVE
                                               : PositionType::FREE;
    return createWithConfig(config, pictureOf(root, path));
}

ParticleSystem* ParticleSystem::createWithConfig(const Config& config, SpriteFrame* picture)
{
    auto* system = new ParticleSystem();
    if (!system->initWithConfig(config, picture)) {
        delete system;
        return nullptr;
    }
    system->autorelease();
    return system;
}

ParticleSystem::~ParticleSystem()
{
    if (m_picture) {
        m_picture->release();
    }
}

bool ParticleSystem::initWithConfig(const Config& config, SpriteFrame* picture)
{
    if (!Node::init()) {
        return false;
    }
    m_config = config;
    // Without a rate, one is derived that refills the system as particles die: 100 particles
    // living 2 seconds give 50 per second. A life of zero gives rate 0, so nothing is emitted.
    if (m_config.emissionRate <= 0) {
        m_config.emissionRate = m_config.life > 0 ? static_cast<float>(m_config.maxParticles) / m_config.life : 0;
    }
    m_picture = picture;
    if (m_picture) {
        // Held until the destructor, which releases it.
        m_picture->retain();
    }
    // update stops emitting at maxParticles, so the vector does not have to grow while running.
    m_particles.reserve(static_cast<std::size_t>(m_config.maxParticles));
    setAnchorPoint(Vec2::ANCHOR_MIDDLE);
    scheduleUpdate();
    return true;
}

// Particles already out live on until their time is up.
void ParticleSystem::stopSystem()
{
    m_active = false;
    m_emitCounter = 0;
}

void ParticleSystem::emit()
{
    const Config& c = m_config;
    Particle p{};
    // A variance larger than the life could give a negative time, which is raised to 0; such a
    // particle goes in the update that emitted it.
    p.timeLeft = std::max(0.0f, vary(c.life, c.lifeVariance));
    Vec2 origin;
    if (c.positionType == PositionType::FREE) {
        // Free particles are stored in world coordinates, so moving the node later leaves them
        // where they are.
        origin = getNodeToWorldTransform().apply(Vec2::ZERO);
    } else if (c.positionType == PositionType::RELATIVE) {
        origin = getNodeToParentTransform().apply(Vec2::ZERO);
    }
    p.position = {origin.x + vary(0, c.positionVariance.x), origin.y + vary(0, c.positionVariance.y)};
    const float angle = vary(c.angle, c.angleVariance) * PI / 180;
    const float speed = vary(c.speed, c.speedVariance);
    // Angles are in degrees from the x axis: 0 moves along +x and 90 along +y.
    p.velocity = {std::cos(angle) * speed, std::sin(angle) * speed};
    // Keeps the divisions below from dividing by zero.
    const float life = std::max(p.timeLeft, 1e-6f);
    for (int i = 0; i < 4; ++i) {
        const float start = std::clamp(vary(c.startColor[i], c.startColorVariance[i]), 0.0f, 1.0f);
        const float end = std::clamp(vary(c.endColor[i], c.endColorVariance[i]), 0.0f, 1.0f);
        p.color[i] = start;
        // A change per second that arrives at the end value just as the life runs out: from 1 to 0
        // over 2 seconds is -0.5.
        p.colorDelta[i] = (end - start) / life;
    }
    p.size = std::max(0.0f, vary(c.startSize, c.startSizeVariance));
    // A negative end size means the particle keeps its starting size, so the change is zero.
    const float endSize = c.endSize < 0 ? p.size : std::max(0.0f, vary(c.endSize, c.endSizeVariance));
    p.sizeDelta = (endSize - p.size) / life;
    m_particles.push_back(p);
}

void ParticleSystem::update(float dt)
{
    if (m_active && m_config.emissionRate > 0) {
        const float interval = 1.0f / m_config.emissionRate;
        m_emitCounter += dt;
        // Time is saved up until it pays for a particle: at 40 per second the interval is 0.025,
        // so a step of 0.06 emits two and carries about 0.01 over.
        while (static_cast<int>(m_particles.size()) < m_config.maxParticles && m_emitCounter >= interval) {
            emit();
            m_emitCounter -= interval;
        }
        if (static_cast<int>(m_particles.size()) >= m_config.maxParticles) {
            // While the system is full, at most one interval stays saved. Otherwise the waiting
            // time would pile up and burst out as soon as particles die.
            m_emitCounter = std::min(m_emitCounter, interval);
        }
    }
    m_elapsed += dt;
    // Tested after emitting, so even a duration of 0 gets one round of emission.
    if (m_active && m_config.duration >= 0 && m_elapsed >= m_config.duration) {
        stopSystem();
    }
    for (Particle& p : m_particles) {
        p.timeLeft -= dt;
        // Velocity changes first and the position uses the new value. Particles emitted in this
        // call take the full step too.
        p.velocity += m_config.gravity * dt;
        p.position += p.velocity * dt;
        for (int i = 0; i < 4; ++i) {
            // The clamp takes up rounding and a last step that runs past the end of the life.
            p.color[i] = std::clamp(p.color[i] + p.colorDelta[i] * dt, 0.0f, 1.0f);
        }
        p.size = std::max(0.0f, p.size + p.sizeDelta * dt);
    }
    const std::size_t before = m_particles.size();
    m_particles.erase(
        std::remove_if(m_particles.begin(), m_particles.end(), [](const Particle& p) { return p.timeLeft <= 0; }),
        m_particles.end());
    // The count from before the removal matters: when the last particles have just died, the node
    // must be redrawn without them.
    if (before > 0 || !m_particles.empty()) {
        markDrawChanged();
    }
    // Stays the last step, since leaving the parent may free this node.
    if (!m_active && m_particles.empty() && m_autoRemove && getParent()) {
        removeFromParentAndCleanup(true);
    }
}

AffineTransform ParticleSystem::particleSpace(const AffineTransform& world) const
{
    if (m_config.positionType == PositionType::FREE) {
        // Free positions are world coordinates already, so the node's transform must not be
        // applied again.
        return AffineTransform::IDENTITY;
    }
    if (m_config.positionType == PositionType::RELATIVE) {
        return world * Renderer::worldTransformOf(*this).inverse();
    }
    return world;
}

Rect ParticleSystem::getDrawnBounds(const AffineTransform& world) const
{
    if (m_particles.empty()) {
        return Rect();
    }
    float minX = 0, minY = 0, maxX = 0, maxY = 0;
    // The first particle sets the box outright; starting from the zeros would stretch it to the
    // origin.
    bool first = true;
    for (const Particle& p : m_particles) {
        const float r = p.size / 2;
        minX = first ? p.position.x - r : std::min(minX, p.position.x - r);
        minY = first ? p.position.y - r : std::min(minY, p.position.y - r);
        maxX = first ? p.position.x + r : std::max(maxX, p.position.x + r);
        maxY = first ? p.position.y + r : std::max(maxY, p.position.y + r);
        first = false;
    }
    return worldBox(particleSpace(world), Rect(minX, minY, maxX - minX, maxY - minY));
}

void ParticleSystem::draw(Renderer& renderer, const AffineTransform& world)
{
    if (m_particles.empty()) {
        return;
    }
    const AffineTransform space = particleSpace(world);
    const PixelView pixels = framePixels(m_picture);
    const Color3B& tint = getDisplayedColor();
    const float opacity = getDisplayedOpacity() / 255.0f;
    for (const Particle& p : m_particles) {
        // Rounds to the nearest byte: a colour of 0.5 under a tint of 128 gives 0.5 × 128 / 255,
        // which comes back as 64.
        auto byte = [](float v) { return static_cast<uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255)); };
        const Color3B c(byte(p.color[0] * tint.r / 255), byte(p.color[1] * tint.g / 255),
                        byte(p.color[2] * tint.b / 255));
        const uint8_t alpha = byte(p.color[3] * opacity);
        // The position is the square's centre: size 10 at (50, 50) covers 45 to 55 both ways.
        const Rect quad(p.position.x - p.size / 2, p.position.y - p.size / 2, p.size, p.size);
        if (pixels.empty()) {
            renderer.fillRect(space, quad, Color4B(c, alpha));
        } else {
            renderer.drawPixels(pixels, space, quad, c, alpha);
        }
    }
}

} // namespace engine

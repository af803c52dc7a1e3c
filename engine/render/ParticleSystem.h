#pragma once

#include "engine/scene/Node.h"

#include <string>
#include <vector>

namespace engine {

class SpriteFrame;

// Particles emitted from a point, configured by a particle file (format: PARTICLES.md).
// It moves its particles in update(), so it runs only while in the running scene.
class ParticleSystem : public Node {
public:
    enum class PositionType { FREE, RELATIVE, GROUPED };

    struct Config {
        int maxParticles = 50;
        float duration = -1;
        float emissionRate = 0; // 0: maxParticles / life
        float life = 1, lifeVariance = 0;
        float angle = 90, angleVariance = 0;
        float speed = 100, speedVariance = 0;
        Vec2 gravity;
        Vec2 positionVariance;
        float startSize = 16, startSizeVariance = 0;
        float endSize = -1, endSizeVariance = 0;
        float startColor[4] = {1, 1, 1, 1}, startColorVariance[4] = {0, 0, 0, 0};
        float endColor[4] = {1, 1, 1, 0}, endColorVariance[4] = {0, 0, 0, 0};
        PositionType positionType = PositionType::FREE;
    };

    // The most particles a file may ask for; a larger count is held to it (logged).
    static constexpr int MAX_FILE_PARTICLES = 5000;

    // Null (logged) when the file is missing or is not a JSON object.
    static ParticleSystem* create(const std::string& file);
    // picture may be null: solid squares.
    static ParticleSystem* createWithConfig(const Config& config, SpriteFrame* picture);
    ~ParticleSystem() override;

    void setPositionType(PositionType type) { m_config.positionType = type; }
    PositionType getPositionType() const { return m_config.positionType; }
    void setDuration(float seconds) { m_config.duration = seconds; }
    float getDuration() const { return m_config.duration; }
    // Removes itself from its parent once it has stopped emitting and its last particle died.
    void setAutoRemoveOnFinish(bool autoRemove) { m_autoRemove = autoRemove; }
    bool isAutoRemoveOnFinish() const { return m_autoRemove; }

    bool isActive() const { return m_active; }
    // Emits no more; the living particles run out their lives.
    void stopSystem();
    std::size_t getParticleCount() const { return m_particles.size(); }

    void update(float dt) override;
    void draw(Renderer& renderer, const AffineTransform& world) override;
    Rect getDrawnBounds(const AffineTransform& world) const override;

protected:
    ParticleSystem() = default;
    bool initWithConfig(const Config& config, SpriteFrame* picture);

private:
    struct Particle {
        Vec2 position; // in the space of the position type
        Vec2 velocity;
        float color[4];
        float colorDelta[4];
        float size;
        float sizeDelta;
        float timeLeft;
    };

    void emit();

    // The space the particles are drawn in, from the node's world transform.
    AffineTransform particleSpace(const AffineTransform& world) const;

    Config m_config;
    SpriteFrame* m_picture = nullptr;
    std::vector<Particle> m_particles;
    float m_elapsed = 0;
    float m_emitCounter = 0;
    bool m_active = true;
    bool m_autoRemove = false;
};

} // namespace engine

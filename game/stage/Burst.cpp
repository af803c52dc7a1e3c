/*
 * Prepares a particle system from a file but neither places it nor adds it to a parent; callers do
 * both.
 */
#include "game/stage/Burst.h"

#include "engine/render/ParticleSystem.h"

engine::ParticleSystem* Burst::create(const std::string& file)
{
    engine::ParticleSystem* particle = engine::ParticleSystem::create(file);
    if (!particle)
        return nullptr;
    particle->setName(file);
    particle->setAutoRemoveOnFinish(true);
    particle->setPositionType(engine::ParticleSystem::PositionType::GROUPED);
    return particle;
}

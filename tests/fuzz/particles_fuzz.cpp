// Particle files: any file gives a system or null, and a system runs a second of frames; a file
// may ask for any number of particles (the loader holds the count to a few thousand).
#include "engine/core/AutoreleasePool.h"
#include "engine/render/ParticleSystem.h"
#include "tests/fuzz/FuzzWorkspace.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const fuzz::Workspace& workspace = fuzz::Workspace::get();
    workspace.write("effect.plist", data, size);
    if (engine::ParticleSystem* system = engine::ParticleSystem::create("effect.plist")) {
        for (int frame = 0; frame < 60; ++frame) {
            system->update(1.0f / 60);
        }
        system->stopSystem();
        system->update(1.0f / 60);
    }
    engine::AutoreleasePool::getInstance().drain();
    return 0;
}

#pragma once

#include <string>

namespace engine {
class ParticleSystem;
}

// The one-shot particle bursts of the display, the fail screen and the opening.
class Burst {
public:
    // Named after its file, removed by itself when done, particles moving with it. Null when
    // the file cannot be read.
    static engine::ParticleSystem* create(const std::string& file);
};

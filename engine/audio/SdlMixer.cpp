/*
 * Mixes the voices kept in a map by id into one buffer of interleaved 16-bit stereo. The control
 * methods only edit that map, and those that change an existing voice ignore an unknown id. Each
 * mix pulls the next stretch of every unpaused voice through add into a shared 32-bit sum, then
 * clips that sum into the output.
 */
#include "engine/audio/SdlMixer.h"

#include <algorithm>
#include <limits>

namespace engine {

void SdlMixer::start(int id, Samples samples, bool loop, float volume)
{
    Voice voice;
    voice.samples = std::move(samples);
    voice.loop = loop;
    voice.volume = std::clamp(volume, 0.0f, 1.0f);
    // Replaces the whole voice, so an id that was paused or half played begins again at position 0
    // and unpaused.
    m_voices[id] = std::move(voice);
}

void SdlMixer::stop(int id)
{
    m_voices.erase(id);
}

void SdlMixer::pause(int id)
{
    const auto it = m_voices.find(id);
    if (it != m_voices.end()) {
        it->second.paused = true;
    }
}

void SdlMixer::resume(int id)
{
    const auto it = m_voices.find(id);
    if (it != m_voices.end()) {
        it->second.paused = false;
    }
}

void SdlMixer::setVolume(int id, float volume)
{
    const auto it = m_voices.find(id);
    if (it != m_voices.end()) {
        it->second.volume = std::clamp(volume, 0.0f, 1.0f);
    }
}

void SdlMixer::setLoop(int id, bool loop)
{
    const auto it = m_voices.find(id);
    if (it != m_voices.end()) {
        it->second.loop = loop;
    }
}

bool SdlMixer::add(Voice& voice, std::size_t frames)
{
    const std::vector<int16_t>& samples = *voice.samples;
    // Whole frames only, so a stray odd sample cannot swap the channels on the next pass.
    const std::size_t length = samples.size() - samples.size() % CHANNELS;
    // An empty loop would never advance written, and the loop below would not end.
    if (length == 0) {
        return false;
    }
    const std::size_t wanted = frames * CHANNELS;
    std::size_t written = 0;
    while (written < wanted) {
        if (voice.position >= length) {
            if (!voice.loop) {
                return false;
            }
            voice.position = 0;
        }
        // One run stops at the buffer's end or the sound's end. A looping sound of 6 samples asked
        // for 4 frames (8 samples) adds 6, wraps, adds 2 and stays at position 2.
        const std::size_t run = std::min(wanted - written, length - voice.position);
        for (std::size_t i = 0; i < run; ++i) {
            m_sum[written + i] += static_cast<int32_t>(samples[voice.position + i] * voice.volume);
        }
        written += run;
        voice.position += run;
    }
    // Ended exactly at the end of this buffer: dropped now rather than on the next call.
    return voice.loop || voice.position < length;
}

void SdlMixer::mix(int16_t* out, std::size_t frames)
{
    // 32-bit sums leave headroom: two samples of 30000 add up to 60000 and are clipped to 32767
    // only once all voices are in.
    m_sum.assign(frames * CHANNELS, 0);
    for (auto it = m_voices.begin(); it != m_voices.end();) {
        Voice& voice = it->second;
        // The paused test comes first, so a paused voice is neither advanced nor dropped.
        if (!voice.paused && (!voice.samples || !add(voice, frames))) {
            it = m_voices.erase(it);
        } else {
            ++it;
        }
    }
    for (std::size_t i = 0; i < m_sum.size(); ++i) {
        out[i] = static_cast<int16_t>(
            std::clamp<int32_t>(m_sum[i], std::numeric_limits<int16_t>::min(), std::numeric_limits<int16_t>::max()));
    }
}

} // namespace engine

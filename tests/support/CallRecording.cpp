/*
 * Remembers whether the audio and Java logs were recording, switches both on, and restores each on
 * destruction, so one recording can live inside another.
 */
#include "tests/support/CallRecording.h"

#include "engine/audio/AudioEngine.h"
#include "engine/java/JavaBridge.h"

namespace test {

// The old states are read before the body changes them.
CallRecording::CallRecording()
    : m_audio(engine::AudioEngine::getInstance().isRecording()), m_java(engine::JavaBridge::getInstance().isRecording())
{
    engine::AudioEngine::getInstance().setRecording(true);
    engine::JavaBridge::getInstance().setRecording(true);
}

CallRecording::~CallRecording()
{
    engine::AudioEngine::getInstance().setRecording(m_audio);
    engine::JavaBridge::getInstance().setRecording(m_java);
}

} // namespace test

#pragma once

namespace test {

// The audio engine's and the Java bridge's call logs switched on while this lives (they are off
// outside tests), then back to what they were.
class CallRecording {
public:
    CallRecording();
    ~CallRecording();
    CallRecording(const CallRecording&) = delete;
    CallRecording& operator=(const CallRecording&) = delete;

private:
    bool m_audio;
    bool m_java;
};

} // namespace test

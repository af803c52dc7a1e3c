#pragma once

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <tuple>
#include <variant>
#include <vector>

namespace engine {

// Calls of static Java methods by class path, method name and JNI signature, through one of
// two backends: JNI when the library runs in a Java VM (engine/java/Jni.h), else a registry
// of handlers that a test or a runner installs. Either way a method that cannot be found,
// or that throws, gives nullopt, and callers then use their fallback.
using JavaValue =
    std::variant<std::monostate, bool, int, long long, double, std::string, std::map<std::string, std::string>>;
using JavaArgs = std::vector<JavaValue>;
using JavaHandler = std::function<JavaValue(const JavaArgs& args)>;

class JavaBridge {
public:
    static JavaBridge& getInstance();

    void install(const std::string& classPath, const std::string& method, const std::string& signature,
                 JavaHandler handler);
    void uninstallAll();
    bool has(const std::string& classPath, const std::string& method, const std::string& signature) const;
    std::optional<JavaValue> callStatic(const std::string& classPath, const std::string& method,
                                        const std::string& signature, const JavaArgs& args);

    struct Call {
        std::string classPath, method, signature;
        JavaArgs args;
        bool found;
    };
    // Every call the registry answered or missed while recording is on, for tests (JNI calls
    // are not kept: they may come from any thread). Off by default, so that a runner's log does
    // not grow for as long as it plays.
    void setRecording(bool on) { m_recording = on; }
    bool isRecording() const { return m_recording; }
    const std::vector<Call>& calls() const { return m_calls; }
    void clearCalls() { m_calls.clear(); }

private:
    using Key = std::tuple<std::string, std::string, std::string>;
    std::map<Key, JavaHandler> m_handlers;
    bool m_recording = false;
    std::vector<Call> m_calls;
};

} // namespace engine

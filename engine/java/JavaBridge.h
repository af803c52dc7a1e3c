#pragma once

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <tuple>
#include <variant>
#include <vector>

namespace engine {

// Stand-in for calls of static Java methods by class path, method name and JNI signature.
// Handlers are installed by a test or a runner; a call with no handler is "class or method
// not found" (nullopt), and callers then use their fallback.
using JavaValue = std::variant<std::monostate, bool, int, long long, double, std::string,
                               std::map<std::string, std::string>>;
using JavaArgs = std::vector<JavaValue>;
using JavaHandler = std::function<JavaValue(const JavaArgs& args)>;

class JavaBridge {
public:
    static JavaBridge& getInstance();

    void install(const std::string& classPath, const std::string& method,
                 const std::string& signature, JavaHandler handler);
    void uninstallAll();
    bool has(const std::string& classPath, const std::string& method, const std::string& signature) const;
    std::optional<JavaValue> callStatic(const std::string& classPath, const std::string& method,
                                        const std::string& signature, const JavaArgs& args);

    struct Call {
        std::string classPath, method, signature;
        JavaArgs args;
        bool found;
    };
    // Every call made, found or not, for tests.
    const std::vector<Call>& calls() const { return m_calls; }
    void clearCalls() { m_calls.clear(); }

private:
    using Key = std::tuple<std::string, std::string, std::string>;
    std::map<Key, JavaHandler> m_handlers;
    std::vector<Call> m_calls;
};

} // namespace engine

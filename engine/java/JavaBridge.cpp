/*
 * Routes a static Java call to JNI when a VM is set, and otherwise to a handler looked up by the
 * exact triple of class path, method and signature. Installed handlers are not consulted while a
 * VM is present.
 */
#include "engine/java/JavaBridge.h"

#include "engine/java/Jni.h"

namespace engine {

JavaBridge& JavaBridge::getInstance()
{
    // Allocated once and never deleted, so the bridge stays usable during static destruction.
    static auto* instance = new JavaBridge();
    return *instance;
}

void JavaBridge::install(const std::string& classPath, const std::string& method, const std::string& signature,
                         JavaHandler handler)
{
    m_handlers[Key{classPath, method, signature}] = std::move(handler);
}

void JavaBridge::uninstallAll()
{
    m_handlers.clear();
}

bool JavaBridge::has(const std::string& classPath, const std::string& method, const std::string& signature) const
{
    const auto it = m_handlers.find(Key{classPath, method, signature});
    // An empty handler counts as missing, because calling an empty std::function throws.
    return it != m_handlers.end() && it->second;
}

std::optional<JavaValue> JavaBridge::callStatic(const std::string& classPath, const std::string& method,
                                                const std::string& signature, const JavaArgs& args)
{
    if (jni::getJavaVM()) {
        return jni::callStatic(classPath, method, signature, args);
    }
    const auto it = m_handlers.find(Key{classPath, method, signature});
    const bool found = it != m_handlers.end() && it->second;
    // Recorded before the handler runs, so calls it makes itself come later in the list.
    if (m_recording) {
        m_calls.push_back(Call{classPath, method, signature, args, found});
    }
    if (!found) {
        return std::nullopt;
    }
    // A copy, so a handler may install or uninstall handlers (its own included) while it runs.
    const JavaHandler handler = it->second;
    return handler(args);
}

} // namespace engine

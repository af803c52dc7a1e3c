/*
 * Creates the single Language object on first use; it is never deleted.
 */
#include "engine/platform/Language.h"

namespace engine {

Language& Language::getInstance()
{
    static auto* instance = new Language();
    return *instance;
}

} // namespace engine

/*
 * Copies a raw byte range or a string's characters into a Data; a null pointer or zero size leaves
 * it empty.
 */
#include "engine/platform/Data.h"

namespace engine {

Data::Data(const void* bytes, std::size_t size)
{
    if (bytes != nullptr && size > 0) {
        const auto* begin = static_cast<const uint8_t*>(bytes);
        m_bytes.assign(begin, begin + size);
    }
}

Data Data::fromString(const std::string& text)
{
    return Data(text.data(), text.size());
}

} // namespace engine

/*
 * Holds a byte buffer that owns its storage in a vector, so copying a Data copies the bytes.
 */
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace engine {

// A byte buffer; "null" when it holds no bytes.
class Data {
public:
    Data() = default;
    explicit Data(std::vector<uint8_t> bytes) : m_bytes(std::move(bytes)) {}
    Data(const void* bytes, std::size_t size);
    static Data fromString(const std::string& text);

    bool isNull() const { return m_bytes.empty(); }
    // The pointer lasts until the buffer is changed or destroyed; with no bytes it must not be
    // read through.
    const uint8_t* getBytes() const { return m_bytes.data(); }
    uint8_t* getBytes() { return m_bytes.data(); }
    std::size_t getSize() const { return m_bytes.size(); }
    const std::vector<uint8_t>& bytes() const { return m_bytes; }
    void clear() { m_bytes.clear(); }

private:
    std::vector<uint8_t> m_bytes;
};

} // namespace engine

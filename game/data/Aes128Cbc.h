#pragma once

#include <cstdint>
#include <vector>

// AES-128 in CBC mode over whole 16-byte blocks, without padding of its own. The result is
// empty when the input is not a whole number of blocks or the cipher fails.
std::vector<uint8_t> aes128CbcEncrypt(const std::vector<uint8_t>& blocks, const uint8_t key[16], const uint8_t iv[16]);
std::vector<uint8_t> aes128CbcDecrypt(const std::vector<uint8_t>& blocks, const uint8_t key[16], const uint8_t iv[16]);

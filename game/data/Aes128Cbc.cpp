/*
 * Encrypts and decrypts whole blocks with OpenSSL's EVP interface. Both public functions go
 * through one routine that differs only in its direction flag and returns an empty vector on
 * failure.
 */
#include "game/data/Aes128Cbc.h"

#include <openssl/evp.h>

#include <memory>

namespace {

std::vector<uint8_t> run(bool encrypt, const std::vector<uint8_t>& blocks, const uint8_t key[16], const uint8_t iv[16])
{
    // Empty input also gives an empty result, so callers cannot tell it from a failure.
    if (blocks.empty() || blocks.size() % 16 != 0)
        return {};
    std::unique_ptr<EVP_CIPHER_CTX, decltype(&EVP_CIPHER_CTX_free)> ctx(EVP_CIPHER_CTX_new(), &EVP_CIPHER_CTX_free);
    if (!ctx || EVP_CipherInit_ex(ctx.get(), EVP_aes_128_cbc(), nullptr, key, iv, encrypt ? 1 : 0) != 1)
        return {};
    // Padding must be off before any data goes in: with it on, encrypting 32 bytes would yield 48
    // and overrun out.
    EVP_CIPHER_CTX_set_padding(ctx.get(), 0);
    // Without padding the cipher never writes more than it was given.
    std::vector<uint8_t> out(blocks.size());
    int written = 0;
    int tail = 0;
    if (EVP_CipherUpdate(ctx.get(), out.data(), &written, blocks.data(), static_cast<int>(blocks.size())) != 1 ||
        EVP_CipherFinal_ex(ctx.get(), out.data() + written, &tail) != 1 ||
        static_cast<std::size_t>(written + tail) != blocks.size())
        return {};
    return out;
}

} // namespace

std::vector<uint8_t> aes128CbcEncrypt(const std::vector<uint8_t>& blocks, const uint8_t key[16], const uint8_t iv[16])
{
    return run(true, blocks, key, iv);
}

std::vector<uint8_t> aes128CbcDecrypt(const std::vector<uint8_t>& blocks, const uint8_t key[16], const uint8_t iv[16])
{
    return run(false, blocks, key, iv);
}

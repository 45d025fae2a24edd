#include "platform/signature.h"

#include "platform/asciitext.h"

#include <openssl/bio.h>
#include <openssl/evp.h>
#include <openssl/pem.h>

#include <memory>

namespace signature {

namespace {

constexpr std::size_t kKeySize = 32;
constexpr std::size_t kSignatureSize = 64;

struct PkeyFree { void operator()(EVP_PKEY *key) const { EVP_PKEY_free(key); } };
struct CtxFree { void operator()(EVP_MD_CTX *ctx) const { EVP_MD_CTX_free(ctx); } };
struct BioFree { void operator()(BIO *bio) const { BIO_free(bio); } };
using Pkey = std::unique_ptr<EVP_PKEY, PkeyFree>;

std::optional<Bytes> fromHex(std::string_view text, std::size_t size)
{
    if (text.size() != size * 2)
        return std::nullopt;
    Bytes bytes(size);
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        int digit;
        if (c >= '0' && c <= '9') digit = c - '0';
        else if (c >= 'a' && c <= 'f') digit = c - 'a' + 10;
        else if (c >= 'A' && c <= 'F') digit = c - 'A' + 10;
        else return std::nullopt;
        bytes[i / 2] = static_cast<unsigned char>(bytes[i / 2] * 16 + digit);
    }
    return bytes;
}

} // namespace

std::optional<Bytes> parsePublicKey(std::string_view text)
{
    text = trimmedAscii(text);
    if (auto raw = fromHex(text, kKeySize))
        return raw;
    std::string pem(text);
    if (pem.find("-----BEGIN") == std::string::npos)
        pem = "-----BEGIN PUBLIC KEY-----\n" + pem + "\n-----END PUBLIC KEY-----\n";
    std::unique_ptr<BIO, BioFree> bio(BIO_new_mem_buf(pem.data(), static_cast<int>(pem.size())));
    if (!bio)
        return std::nullopt;
    Pkey key(PEM_read_bio_PUBKEY(bio.get(), nullptr, nullptr, nullptr));
    if (!key || EVP_PKEY_get_id(key.get()) != EVP_PKEY_ED25519)
        return std::nullopt;
    Bytes raw(kKeySize);
    std::size_t length = raw.size();
    if (EVP_PKEY_get_raw_public_key(key.get(), raw.data(), &length) != 1 || length != kKeySize)
        return std::nullopt;
    return raw;
}

std::optional<Bytes> parseSignature(std::string_view content)
{
    if (content.size() == kSignatureSize)
        return Bytes(content.begin(), content.end());
    return fromHex(trimmedAscii(content), kSignatureSize);
}

bool verify(const Bytes &message, const Bytes &publicKey, const Bytes &signature, std::string &reason)
{
    if (publicKey.size() != kKeySize || signature.size() != kSignatureSize) {
        reason = "the signature or the key has the wrong size";
        return false;
    }
    Pkey key(EVP_PKEY_new_raw_public_key(EVP_PKEY_ED25519, nullptr, publicKey.data(), publicKey.size()));
    std::unique_ptr<EVP_MD_CTX, CtxFree> ctx(EVP_MD_CTX_new());
    if (!key || !ctx || EVP_DigestVerifyInit(ctx.get(), nullptr, nullptr, nullptr, key.get()) != 1) {
        reason = "the public key cannot be used";
        return false;
    }
    if (EVP_DigestVerify(ctx.get(), signature.data(), signature.size(), message.data(), message.size()) != 1) {
        reason = "the signature does not match the file";
        return false;
    }
    return true;
}

} // namespace signature

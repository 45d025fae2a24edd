#include "platform/signaturefetch.h"

#include <curl/curl.h>

namespace {

constexpr std::size_t kMaximumSignatureSize = 4096;

std::size_t collectSmallBody(char *data, std::size_t size, std::size_t count, void *user)
{
    auto *body = static_cast<std::string *>(user);
    if (body->size() + size * count > kMaximumSignatureSize)
        return 0;
    body->append(data, size * count);
    return size * count;
}

} // namespace

bool fetchSignature(const transfer::Settings &file, std::string &signature, std::string &reason)
{
    CURL *easy = curl_easy_init();
    if (!easy) {
        reason = "no transfer handle for the signature";
        return false;
    }
    transfer::Settings settings = file;
    settings.address += ".sig";
    transfer::configure(easy, settings);
    std::string body;
    curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, collectSmallBody);
    curl_easy_setopt(easy, CURLOPT_WRITEDATA, &body);
    curl_easy_setopt(easy, CURLOPT_FAILONERROR, 1L);
    const CURLcode result = curl_easy_perform(easy);
    curl_easy_cleanup(easy);
    if (result != CURLE_OK) {
        reason = std::string("the signature could not be fetched: ") + curl_easy_strerror(result);
        return false;
    }
    signature = std::move(body);
    return true;
}

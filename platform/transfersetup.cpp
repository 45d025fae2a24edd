#include "platform/transfersetup.h"

#include "platform/downloadrequest.h"

#include <curl/curl.h>

#include <mutex>

namespace transfer {

void initialise()
{
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

void configure(void *handle, const Settings &settings)
{
    CURL *easy = handle;
    curl_easy_setopt(easy, CURLOPT_URL, settings.address.c_str());
    curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L); // time-outs without SIGALRM, so any thread may transfer
    curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, settings.ftp ? "ftp" : "http,https");
    curl_easy_setopt(easy, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(easy, CURLOPT_MAXREDIRS, 5L);
    curl_easy_setopt(easy, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(easy, CURLOPT_SSL_VERIFYHOST, 2L);
    if (!settings.caFile.empty())
        curl_easy_setopt(easy, CURLOPT_CAINFO, settings.caFile.c_str());
    // The program reads nothing from the environment: an empty proxy keeps http_proxy and friends out.
    curl_easy_setopt(easy, CURLOPT_PROXY, settings.proxy.c_str());
    curl_easy_setopt(easy, CURLOPT_CONNECTTIMEOUT_MS, settings.connectTimeoutMs);
    curl_easy_setopt(easy, CURLOPT_TIMEOUT_MS, settings.totalTimeoutMs);
    if (!settings.userAgent.empty())
        curl_easy_setopt(easy, CURLOPT_USERAGENT, settings.userAgent.c_str());
    if (settings.ftp) {
        curl_easy_setopt(easy, CURLOPT_USERNAME, settings.ftpUser.empty() ? "anonymous" : settings.ftpUser.c_str());
        curl_easy_setopt(easy, CURLOPT_PASSWORD,
                         settings.ftpPassword.empty() ? download::kAnonymousPassword : settings.ftpPassword.c_str());
    }
}

} // namespace transfer

// libcurl's functions as the program uses them, forwarded to the library opened on first use
// (see lazylibrary.h).

#include "platform/lazylibrary.h"

#include <curl/curl.h>

#include <cstdarg>

namespace {

LazyLibrary curlLibrary("libcurl.so.4");

} // namespace

SUICHUAN_LAZY_FUNCTION(curlLibrary, CURLcode, curl_global_init, CURLE_FAILED_INIT, (long flags), (flags))
SUICHUAN_LAZY_FUNCTION(curlLibrary, CURL *, curl_easy_init, nullptr, (void), ())
SUICHUAN_LAZY_FUNCTION(curlLibrary, CURLcode, curl_easy_perform, CURLE_FAILED_INIT, (CURL * easy), (easy))
SUICHUAN_LAZY_VOID_FUNCTION(curlLibrary, curl_easy_cleanup, (CURL * easy), (easy))
SUICHUAN_LAZY_FUNCTION(curlLibrary, const char *, curl_easy_strerror, "libcurl is not installed", (CURLcode code), (code))
SUICHUAN_LAZY_FUNCTION(curlLibrary, curl_slist *, curl_slist_append, nullptr, (curl_slist * list, const char *text), (list, text))
SUICHUAN_LAZY_VOID_FUNCTION(curlLibrary, curl_slist_free_all, (curl_slist * list), (list))
SUICHUAN_LAZY_FUNCTION(curlLibrary, CURLM *, curl_multi_init, nullptr, (void), ())
SUICHUAN_LAZY_FUNCTION(curlLibrary, CURLMcode, curl_multi_add_handle, CURLM_INTERNAL_ERROR, (CURLM * multi, CURL *easy), (multi, easy))
SUICHUAN_LAZY_FUNCTION(curlLibrary, CURLMcode, curl_multi_remove_handle, CURLM_INTERNAL_ERROR, (CURLM * multi, CURL *easy), (multi, easy))
SUICHUAN_LAZY_FUNCTION(curlLibrary, CURLMcode, curl_multi_perform, CURLM_INTERNAL_ERROR, (CURLM * multi, int *running), (multi, running))
SUICHUAN_LAZY_FUNCTION(curlLibrary, CURLMcode, curl_multi_poll, CURLM_INTERNAL_ERROR,
                 (CURLM * multi, curl_waitfd *extra, unsigned int count, int timeoutMs, int *ready),
                 (multi, extra, count, timeoutMs, ready))
SUICHUAN_LAZY_FUNCTION(curlLibrary, CURLMsg *, curl_multi_info_read, nullptr, (CURLM * multi, int *queued), (multi, queued))
SUICHUAN_LAZY_FUNCTION(curlLibrary, CURLMcode, curl_multi_wakeup, CURLM_INTERNAL_ERROR, (CURLM * multi), (multi))
SUICHUAN_LAZY_FUNCTION(curlLibrary, CURLMcode, curl_multi_cleanup, CURLM_INTERNAL_ERROR, (CURLM * multi), (multi))
SUICHUAN_LAZY_FUNCTION(curlLibrary, CURLU *, curl_url, nullptr, (void), ())
SUICHUAN_LAZY_VOID_FUNCTION(curlLibrary, curl_url_cleanup, (CURLU * url), (url))
SUICHUAN_LAZY_FUNCTION(curlLibrary, CURLUcode, curl_url_set, CURLUE_OUT_OF_MEMORY,
                 (CURLU * url, CURLUPart part, const char *text, unsigned int flags), (url, part, text, flags))
SUICHUAN_LAZY_FUNCTION(curlLibrary, CURLUcode, curl_url_get, CURLUE_OUT_OF_MEMORY,
                 (CURLU * url, CURLUPart part, char **text, unsigned int flags), (url, part, text, flags))
SUICHUAN_LAZY_VOID_FUNCTION(curlLibrary, curl_free, (void *pointer), (pointer))

// The two calls that take one further argument of a type the option tells, as libcurl reads it.
// Their declarations are libcurl's, so va_start follows an enum parameter: the language leaves that
// to the compiler, and GCC on x86-64 (the only target of this file) reads the arguments as usual.
extern "C" CURLcode curl_easy_setopt(CURL *easy, CURLoption option, ...)
{
    static auto *const function = curlLibrary.function<decltype(curl_easy_setopt)>("curl_easy_setopt");
    if (!function)
        return CURLE_FAILED_INIT;
    va_list arguments;
    va_start(arguments, option);
    CURLcode result;
    if (option < CURLOPTTYPE_OBJECTPOINT)
        result = function(easy, option, va_arg(arguments, long));
    else if (option < CURLOPTTYPE_OFF_T)
        result = function(easy, option, va_arg(arguments, void *)); // data and function pointers alike
    else if (option < CURLOPTTYPE_BLOB)
        result = function(easy, option, va_arg(arguments, curl_off_t));
    else
        result = function(easy, option, va_arg(arguments, void *));
    va_end(arguments);
    return result;
}

extern "C" CURLcode curl_easy_getinfo(CURL *easy, CURLINFO info, ...)
{
    static auto *const function = curlLibrary.function<decltype(curl_easy_getinfo)>("curl_easy_getinfo");
    if (!function)
        return CURLE_FAILED_INIT;
    va_list arguments;
    va_start(arguments, info);
    const CURLcode result = function(easy, info, va_arg(arguments, void *));
    va_end(arguments);
    return result;
}

#pragma once
// One place where every libcurl handle of the program is set up: the reads of the server's texts,
// the download's connections and its signature fetch share protocols, redirects, time-outs, proxy,
// login and certificate checks.

#include <string>

namespace transfer {

// libcurl's global set-up, once per process before the first handle; never undone, since a stopped
// download may still be ending while the program exits.
void initialise();

struct Settings {
    std::string address;     // a full address, percent-encoded
    bool ftp = false;        // an FTP address (only the downloader has them): logs in; redirects stay on http(s)
    std::string proxy;       // "http://host:port"; empty: none, and none taken from the environment
    long connectTimeoutMs = 0;
    long totalTimeoutMs = 0; // 0: no bound on the whole transfer
    std::string userAgent;   // empty: none sent
    std::string caFile;      // trusted certificates for https; empty: the system's store
    std::string ftpUser;     // an empty user logs in anonymously
    std::string ftpPassword; // empty: the customary anonymous password
};

// Gives `easy` (a CURL handle) the settings.
void configure(void *easy, const Settings &settings);

} // namespace transfer

// A program of the tests' own that downloads one file and then waits to be ended from outside:
// "downloadchild ADDRESS LOCALFILE" prints "receiving" once the first bytes have arrived.

#include "platform/downloader.h"

#include <atomic>
#include <chrono>
#include <cstdio>
#include <thread>

int main(int argc, char *argv[])
{
    if (argc != 3)
        return 2;
    std::atomic<bool> receiving{false};
    DownloadRequest request;
    request.address = argv[1];
    request.localFile = argv[2];
    request.connections = 1;
    request.receiveTimeout = 600000;
    request.eventRoutine = [&](const DownloadEvent &event) {
        if (event.number == download::BytesReceived && !receiving.exchange(true)) {
            std::puts("receiving");
            std::fflush(stdout);
        }
        return 0;
    };
    Downloader downloader(std::string{});
    if (!downloader.add(request))
        return 3;
    for (;;)
        std::this_thread::sleep_for(std::chrono::seconds(1));
}

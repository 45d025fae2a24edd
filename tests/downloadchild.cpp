// A program of the tests' own that downloads one file and then waits to be ended from outside:
// "downloadchild ADDRESS LOCALFILE" prints "receiving" once the first bytes have arrived.

#include "platform/downloader.h"

#include <QCoreApplication>
#include <QStringList>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <thread>

int main(int argc, char *argv[])
{
    // Qt's arguments come from the wide command line on Windows, where argv has the local code page
    // and would lose a Chinese file name.
    QCoreApplication application(argc, argv);
    const QStringList arguments = QCoreApplication::arguments();
    if (arguments.size() != 3)
        return 2;
    std::atomic<bool> receiving{false};
    DownloadRequest request;
    request.address = arguments[1].toStdString();
    request.localFile = arguments[2].toStdString();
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

#include "online/updatetask.h"

#include "platform/asciitext.h"

#include <QDir>

UpdateTask makeStartupUpdateTask()
{
    UpdateTask task; // cleared: integers 0, no texts, no routines
    task.flags = 1;
    task.address = std::string();
    task.localFile = std::string();
    task.ftpUser = std::string("anonymous");
    task.ftpPassword = std::string(download::kAnonymousPassword);
    task.connections = 1;
    task.speedLimit = 0;
    task.connectTimeout = 20000;
    task.sendTimeout = 20000;
    task.receiveTimeout = 20000;
    task.stopWait = 1000;
    task.receiveBlock = 20480;
    task.sendBlock = 1024;
    task.uploadName = std::string();
    task.ftpTransferType = 1;
    task.binaryExtensions = std::string(updatetask::kDefaultBinaryExtensions);
    return task;
}

void applyUpdateValues(UpdateTask &task, const std::string &baseAddress, const std::string &workingDirectory,
                       EventRoutine eventRoutine)
{
    task.address = std::string(trimmedAscii(baseAddress + updatetask::kProgramPath));
    task.flags = download::kDownloadFlag;
    task.stopWait = 1000;
    task.connections = 5;
    std::string folder = workingDirectory;
    // The system's own separator (a Windows user sees C:\folder\燧川脚本编辑器.exe); "/" where the folder
    // is given with one at its end.
    char separator = char(QDir::separator().unicode());
    while (folder.size() > 1 && (folder.back() == '/' || folder.back() == '\\')) {
        if (folder.back() == '/')
            separator = '/';
        folder.pop_back();
    }
    if (folder.empty() || (folder.back() != '/' && folder.back() != '\\'))
        folder += separator;
    task.localFile = folder + updatetask::kProgramFileName;
    task.connectTimeout = 5000;
    task.sendTimeout = 5000;
    task.receiveTimeout = 10000;
    task.receiveBlock = 10240;
    task.eventRoutine = std::move(eventRoutine);
}

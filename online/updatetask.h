#pragma once
// The download-task record handed to the downloader: twenty fields in a fixed order, created with
// start-up values when the program starts and given the update values when the progress window opens.

#include "platform/downloadrequest.h"

#include <string>

// The update's record is a download request of the downloader's own type.
using UpdateTask = DownloadRequest;

namespace updatetask {

inline constexpr const char kDefaultBinaryExtensions[] = ".exe|.rar|.zip|.gif|.jpg|.mp3|.rm";
// Where the new program lives on the update server, below the base address.
inline constexpr const char kProgramPath[] = "/vxmr/燧川脚本编辑器.exe";
inline constexpr const char kProgramFileName[] = "燧川脚本编辑器.exe";

} // namespace updatetask

// The record as the program creates it at start: cleared, then given its start-up values.
UpdateTask makeStartupUpdateTask();

// The values the progress window gives the record before the task is added: the server's program
// address (blanks trimmed), the file in `workingDirectory`, five connections, short time-outs and
// the event routine.
void applyUpdateValues(UpdateTask &task, const std::string &baseAddress, const std::string &workingDirectory,
                       EventRoutine eventRoutine);

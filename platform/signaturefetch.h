#pragma once
// The detached signature that lies beside a file on the server (its address + ".sig").

#include "platform/transfersetup.h"

#include <string>

// Fetches the signature of the file at `file.address`, with the file's own settings (proxy, login,
// time-outs). At most 4 KiB is accepted. False with a reason when none came.
bool fetchSignature(const transfer::Settings &file, std::string &signature, std::string &reason);

#pragma once
// The command reference as one JSON document (UTF-8), for users who build their own documents or
// tools from it. The format is described in README.md ("Command reference export").

#include <QByteArray>

QByteArray commandReferenceJson();

#pragma once
// How the version checks compare the server's answer with the program's reference texts.

#include "core/version.h"

#include <QByteArrayView>

struct ServerText;

// The part of a server body that counts as text: everything before its first zero byte.
QByteArrayView textUpToZero(QByteArrayView body);

// Equal only when both hold the same bytes (case, blanks and line ends count) up to the first zero byte.
bool sameVersion(QByteArrayView fetched, QByteArrayView reference);

enum class VersionFinding {
    CheckFailed, // nothing came: no new version either
    Latest,      // the server names `reference` itself
    Different,   // the server names another version
};
VersionFinding findVersion(const ServerText &fetched, QByteArrayView reference);

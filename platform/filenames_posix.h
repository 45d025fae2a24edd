#pragma once
// The Linux halves' side of filenames.h: from the bytes the system keeps to the readable path and
// back, without losing a byte.
//
// A name whose bytes are UTF-8 reads as UTF-8; any other name reads as GBK through the lossless
// codec. Where a folder holds the same name twice, once in UTF-8 and once in GBK bytes, the GBK one
// keeps every byte as a private character, so that the two stay apart. Going back, a name that is
// UTF-8 on disk is found first; then its GBK bytes; a name that is not there yet (a file about to be
// saved) is written in UTF-8, as the system's other programs write names.

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

#include <functional>

// The readable form of `name`, one entry of a folder; `hasName(bytes)` says whether the same
// folder holds an entry with those bytes.
QString nameFromSystem(QByteArrayView name, const std::function<bool(const QByteArray &)> &hasName);

// The readable form of the path `bytes` (absolute, or relative to the current folder).
QString pathFromSystem(QByteArrayView bytes);

// The bytes of the file or folder that the readable `path` names.
QByteArray systemPath(const QString &path);

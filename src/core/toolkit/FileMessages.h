#pragma once
#include "io/FileIo.h"

#include <QString>

// The message that names what a path turned out to be when a file was expected there (a
// folder, a pipe, a socket, a device); empty for a regular or a missing file.
QString notAFileMessage(const QString &path, FileIo::PathKind kind);

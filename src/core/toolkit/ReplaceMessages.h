#pragma once
#include "rom/PaletteReplace.h"
#include "rom/RomFile.h"

#include <QString>

// What the user is told when Replace writes nothing, or a write into the ROM fails: the same
// words in the window and on the command line. Reasons from the system stand on a line of
// their own.

// The message of a Replace that was refused or failed; empty for one that was not.
QString ReplaceFailureText(const QString &romPath, const PaletteReplace::Result &result);
// The message of a failed write into the ROM at offset: what the path is, or what the file was
// found to hold afterwards, and why.
QString RomWriteFailureText(const QString &romPath, const RomFile::RomStatus &status, qint64 offset);
// The message with the system's words on a line of their own.
QString WithReason(const QString &message, const QString &reason);

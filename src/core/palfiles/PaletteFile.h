#pragma once
#include "io/FileIo.h"
#include "io/SafeFile.h"
#include "palfiles/PaletteFormats.h"

#include <QByteArray>
#include <QString>
#include <optional>

// A palette file on disk, as every import reads it: its bytes (never more than any palette
// file comes near), and the reason a reader refused it, naming the file.

// The bytes of a palette file, or nothing when it cannot be read at all (a pipe or a device
// named is never opened for reading); kind says what the path named.
std::optional<QByteArray> readPaletteFile(const QString &path, FileIo::PathKind &kind);
// The reason a file was refused, with the file's name, for a line of its own.
QString paletteRejectionText(const QString &path, const PaletteRead &read);
// Replaces the file whole or leaves it as it was (SafeFile). A file marked read-only (no
// write bit for anyone) stays as it is, also for a user who could replace it.
SafeFile::Result writePaletteFile(const QString &path, const QByteArray &bytes);
// The message for a palette file that could not be read or written: a pipe, socket or device
// named by mistake is named for what it is; anything else gets the plain message (an id of the
// string table taking the path).
QString palettePathMessage(const QString &path, FileIo::PathKind kind, int plainMessage);
// What the user is told when a palette file could not be written: partly written, or not
// written and why.
QString paletteWriteFailureText(const QString &path, const SafeFile::Result &written);

#pragma once
#include "io/FileIo.h"

#include <QByteArray>
#include <QString>

// The one way the program writes a whole file (palette files, the bookmark file, its own
// settings). The new contents go to a temporary file beside the old one, are written, checked
// and synced, and then take the old file's place; any failure removes the temporary file and
// leaves the old file exactly as it was. Where the folder takes no temporary file but the file
// itself may be written, the file is overwritten in place, checked, and on failure its old
// bytes are written back; the result says when even that failed.
namespace SafeFile {

struct Result
{
    FileIo::WriteOutcome outcome = FileIo::WriteOutcome::Unchanged;
    // What the path named when it was refused for being no file (a folder, a pipe, ...).
    FileIo::PathKind kind = FileIo::PathKind::Regular;
    // The system's words for the failure; empty when written.
    QString error;

    bool ok() const { return outcome == FileIo::WriteOutcome::Written; }
};

// Replaces the file at path with bytes, or creates it. An existing file that its user may not
// write, or a path that names no regular file, is refused and left alone. A symbolic link is
// followed: the file it points to is replaced, the link stays.
Result write(const QString &path, const QByteArray &bytes);

} // namespace SafeFile

/*
 * Picks a message id by the kind of path and fills in the path with the platform's separators; an
 * empty result lets a caller such as RomWriteFailureText go on to its own message.
 */
#include "toolkit/FileMessages.h"

#include "toolkit/StringIds.h"
#include "toolkit/Strings.h"

#include <QDir>

QString notAFileMessage(const QString &path, FileIo::PathKind kind)
{
    // Stays in force for Other, which has no message of its own.
    int id = StringId::FileMessage::NotRegularFile;
    switch (kind) {
    case FileIo::PathKind::Missing:
    case FileIo::PathKind::Regular:
        return QString();
    case FileIo::PathKind::Folder:
        id = StringId::FileMessage::IsFolder;
        break;
    case FileIo::PathKind::Fifo:
        id = StringId::FileMessage::IsFifo;
        break;
    case FileIo::PathKind::Socket:
        id = StringId::FileMessage::IsSocket;
        break;
    case FileIo::PathKind::Device:
        id = StringId::FileMessage::IsDevice;
        break;
    case FileIo::PathKind::Other:
        break;
    }
    return Str(id).arg(QDir::toNativeSeparators(path));
}

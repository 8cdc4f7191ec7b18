#pragma once
#include "io/SafeFile.h"

#include <QString>
#include <QStringList>

// The bookmark store: every access to the bookmark file goes through these operations. Each one
// reads the file, changes it if it must, writes it whole and lets go of it; nothing is cached.
// The section is the game code, the key a bookmark's description, the value its offset.

// A value reads back as at most IniValueBufferSize - 1 characters.
constexpr int IniValueBufferSize = 100;
// A section listing holds what fits in this many characters (each entry and a NUL, a closing NUL).
constexpr int IniSectionBufferSize = 70000;

// Attribute bits for SetFileAttr; 0 is a normal, writable file.
constexpr quint8 FileAttrNormal = 0;
constexpr quint8 FileAttrReadOnly = 1;

// "Bookmarks.ini" in the folder of the program's own files.
QString bookmarkFilePath(const QString &dataDir);

// False for a description that would break the file's layout if written as a key: one holding
// "=", a line break or a NUL, or beginning (after blanks) with "[" or ";". The write operations
// refuse such a key and leave the file alone; the window tells the user.
bool IsSafeBookmarkKey(const QString &key);

// The key's value cut to IniValueBufferSize - 1 characters, or defaultValue when the key is
// missing or the file cannot be read.
QString ReadIniValue(const QString &file, const QString &section, const QString &key,
                     const QString &defaultValue = QString());
// Removes the key, then writes key=value at the end of the section (creating file and section).
// False when the key, section or value is refused or the file could not be written.
bool WriteIniValue(const QString &file, const QString &section, const QString &key,
                   const QString &value);
// Removes the key; its section stays. True also when there was nothing to remove.
bool DeleteIniKey(const QString &file, const QString &section, const QString &key);
// DeleteIniKey for each key in turn, in one write of the file: Remove All. False, with the
// file untouched, when a key is refused or the file could not be written.
bool DeleteIniKeys(const QString &file, const QString &section, const QStringList &keys);
// Moves the old key's value to the new key at the end of the section, replacing a new key that
// exists, in one write of the file. False, with the file untouched, on any failure.
bool RenameIniKey(const QString &file, const QString &section, const QString &oldKey,
                  const QString &newKey);
// How the last WriteIniValue, DeleteIniKey(s) or RenameIniKey left the file: Written, Unchanged
// (also when it was refused before any write), or Damaged when it was written only in part and
// its old bytes could not be put back; with the system's words for the failure.
SafeFile::Result LastIniWrite();
// The section's keys in file order; empty when the file or the section does not exist.
QStringList ListIniKeys(const QString &file, const QString &section);
// Makes the file normal and writable (FileAttrNormal) or read-only; failures are ignored.
void SetFileAttr(const QString &path, quint8 attributes);

#include "bookmarks/modINI.h"

#include "bookmarks/IniFile.h"
#include "io/FileIo.h"

#include <QDir>
#include <QFile>

namespace {

// How the last write operation left the file (see LastIniWrite).
SafeFile::Result lastWrite;

bool saved(const IniFile &ini, const QString &file)
{
    lastWrite = ini.save(file);
    return lastWrite.ok();
}

bool hasLineBreakOrNul(const QString &text)
{
    return text.contains(u'\r') || text.contains(u'\n') || text.contains(QChar(0));
}

// A game code is four ROM bytes; like the C string it was stored under, it ends at a NUL,
// so every game without a code shares one section.
QString sectionName(const QString &section)
{
    const qsizetype nul = section.indexOf(QChar(0));
    return nul < 0 ? section : section.left(nul);
}

// What a write may put into the file without breaking another line.
bool writable(const QString &section, const QString &key)
{
    return !hasLineBreakOrNul(sectionName(section)) && IsSafeBookmarkKey(key);
}

} // namespace

QString bookmarkFilePath(const QString &dataDir)
{
    return QDir(dataDir).filePath(QStringLiteral("Bookmarks.ini"));
}

bool IsSafeBookmarkKey(const QString &key)
{
    const QString name = IniFile::trimmedBlanks(key);
    return !name.contains(u'=') && !hasLineBreakOrNul(name) && !name.startsWith(u'[')
        && !name.startsWith(u';');
}

QString ReadIniValue(const QString &file, const QString &section, const QString &key,
                     const QString &defaultValue)
{
    const std::optional<IniFile> ini = IniFile::load(file);
    if (!ini)
        return defaultValue;
    const std::optional<QString> value = ini->value(sectionName(section), key);
    if (!value)
        return defaultValue;
    QString cut = value->left(IniValueBufferSize - 1);
    if (!cut.isEmpty() && cut.back().isHighSurrogate())
        cut.chop(1);
    return cut;
}

bool WriteIniValue(const QString &file, const QString &section, const QString &key,
                   const QString &value)
{
    lastWrite = SafeFile::Result{};
    if (!writable(section, key) || hasLineBreakOrNul(value))
        return false;
    SetFileAttr(file, FileAttrNormal);
    std::optional<IniFile> ini = IniFile::load(file);
    if (!ini)
        return false;
    // Removing first moves a rewritten entry to the end of its section.
    ini->removeKey(sectionName(section), key);
    ini->setValue(sectionName(section), key, value);
    return saved(*ini, file);
}

bool DeleteIniKey(const QString &file, const QString &section, const QString &key)
{
    return DeleteIniKeys(file, section, QStringList{key});
}

bool DeleteIniKeys(const QString &file, const QString &section, const QStringList &keys)
{
    lastWrite = SafeFile::Result{};
    for (const QString &key : keys) {
        if (!writable(section, key))
            return false;
    }
    SetFileAttr(file, FileAttrNormal);
    std::optional<IniFile> ini = IniFile::load(file);
    if (!ini)
        return false;
    if (ini->removeKeys(sectionName(section), keys) == 0)
        return true;
    return saved(*ini, file);
}

bool RenameIniKey(const QString &file, const QString &section, const QString &oldKey,
                  const QString &newKey)
{
    lastWrite = SafeFile::Result{};
    if (!writable(section, oldKey) || !writable(section, newKey))
        return false;
    SetFileAttr(file, FileAttrNormal);
    std::optional<IniFile> ini = IniFile::load(file);
    if (!ini)
        return false;
    // One write for the whole move, so a failure cannot lose the bookmark half way; the value
    // moves as it stands in the file, quotes and length included.
    const QString name = sectionName(section);
    const QString value = ini->rawValue(name, oldKey).value_or(QString());
    ini->removeKey(name, oldKey);
    ini->removeKey(name, newKey);
    ini->setValue(name, newKey, value);
    return saved(*ini, file);
}

QStringList ListIniKeys(const QString &file, const QString &section)
{
    const std::optional<IniFile> ini = IniFile::load(file);
    if (!ini)
        return {};
    const QStringList lines = ini->sectionLines(sectionName(section));

    // The listing holds each line and a NUL, and a closing NUL. When that does not fit in the
    // buffer it is cut to two characters less than the buffer: entries beyond the cut are not
    // listed, nor one whose key the cut reaches.
    qsizetype total = 1;
    for (const QString &line : lines)
        total += line.size() + 1;
    const bool cut = total > IniSectionBufferSize;
    const qsizetype kept = IniSectionBufferSize - 2;

    QStringList keys;
    qsizetype start = 0;
    for (const QString &line : lines) {
        const qsizetype equals = line.indexOf(u'=');
        if (cut && (equals < 0 ? start + line.size() > kept : start + equals >= kept))
            break;
        keys << IniFile::trimmedBlanks(equals < 0 ? line : line.left(equals));
        start += line.size() + 1;
    }
    return keys;
}

void SetFileAttr(const QString &path, quint8 attributes)
{
    if (!(attributes & FileAttrReadOnly)) {
        FileIo::makeWritable(path);
        return;
    }
    if (FileIo::kindOf(path) != FileIo::PathKind::Regular)
        return;
    const QFileDevice::Permissions anyWrite =
        QFileDevice::WriteOwner | QFileDevice::WriteUser | QFileDevice::WriteGroup | QFileDevice::WriteOther;
    const QFileDevice::Permissions before = QFile::permissions(path);
    if (before & anyWrite)
        QFile::setPermissions(path, before & ~anyWrite);
}

SafeFile::Result LastIniWrite() { return lastWrite; }

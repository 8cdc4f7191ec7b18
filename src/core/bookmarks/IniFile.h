#pragma once
#include "io/SafeFile.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <optional>

// An INI file held as its lines, read and changed by the rules of the Windows profile
// functions, so a bookmark file written by hand or by an older copy reads the same:
// - section and key names match without regard to case; blanks around a header's name, a key
//   and the "=" are ignored; the first "=" splits a line;
// - a line starting with "[" is a section header, its name ending at the last "]"; a line
//   starting with ";" is a comment; lines before the first header belong to no section;
// - one matching pair of double or single quotes around a value is removed on read;
// - with duplicate sections or keys the first one wins;
// - a new key goes after the last non-blank line of its section, a new section at the end of
//   the file; a changed key keeps its place and its case; removing a key keeps its section.
// Every other line is written back as it was read; lines end in CR LF when written.
class IniFile
{
public:
    // The file's text; nullopt when it exists but cannot be read (a folder, a pipe or a device
    // where the file should be is never opened for reading). A missing file is empty.
    static std::optional<IniFile> load(const QString &path);
    // Each line that is valid UTF-8 is read as UTF-8, any other byte for byte as Latin-1, so
    // how a line reads never depends on the other lines of the file.
    static IniFile fromBytes(const QByteArray &bytes);

    // Every line not changed is written with the bytes it was read with (only its line end
    // becomes CR LF). A file that was no valid UTF-8 (a single-byte file) takes new lines in
    // Latin-1 while they fit; a line that needs more turns the whole file into UTF-8, once.
    QByteArray toBytes() const;
    // Writes the whole file through SafeFile: a failed write leaves the old file as it was.
    SafeFile::Result save(const QString &path) const;

    // The value after the "=", blanks around it removed and one pair of quotes taken off.
    // nullopt when the key is missing or its line has no "=".
    std::optional<QString> value(const QString &section, const QString &key) const;
    // The same without taking off the quotes.
    std::optional<QString> rawValue(const QString &section, const QString &key) const;
    // The section's lines in file order without blank lines and comments, as they stand in the
    // file apart from blanks at either end. Empty when the section does not exist.
    QStringList sectionLines(const QString &section) const;

    // Changes the key's line in place, or adds key=value to the section, creating the section.
    void setValue(const QString &section, const QString &key, const QString &value);
    // Removes the first line of the key; the section stays. False when there was none.
    bool removeKey(const QString &section, const QString &key);
    // The same for each key of the list in turn, in one pass over the section (a key listed
    // twice removes its first two lines). The number of lines removed.
    int removeKeys(const QString &section, const QStringList &keys);

    // The text with the blanks at both ends removed, as the profile functions trim names.
    static QString trimmedBlanks(const QString &text);

private:
    struct Line
    {
        QString text;
        bool latin1 = false; // written back in Latin-1, as it was read
    };
    struct Span
    {
        int header = -1; // line of the header, -1 when the section does not exist
        int end = -1;    // one past the section's last line
    };
    Span findSection(const QString &section) const;
    int findKey(const Span &span, const QString &key) const;
    // A line made or changed here, in the encoding the file takes.
    Line madeLine(const QString &text);

    QList<Line> m_lines;
    bool m_singleByte = false; // the file was no valid UTF-8 and stays single-byte while it can
    bool m_bom = false;
};

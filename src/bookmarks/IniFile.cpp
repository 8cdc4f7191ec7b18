/*
 * Keeps an INI file as a list of text lines and edits it in place, so comments, blank lines and
 * unknown entries survive a load and a save. Lookups go through findSection, which gives a range
 * of lines, and findKey, which gives a line inside it; both are worked out afresh on each call, so
 * no index can go stale after an edit. Names are compared without regard to case. The encoding
 * noticed in fromBytes is remembered and decides how toBytes writes the lines back.
 */
#include "bookmarks/IniFile.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStringDecoder>

#include <algorithm>

namespace {

const QByteArray utf8Bom("\xEF\xBB\xBF");

bool isBlank(QChar c)
{
    return c == u' ' || c == u'\t' || c == u'\v' || c == u'\f' || c == u'\r';
}

bool sameName(const QString &a, const QString &b)
{
    return QString::compare(a, b, Qt::CaseInsensitive) == 0;
}

// The name of a section header line, nullopt for any other line.
std::optional<QString> headerName(const QString &line)
{
    const QString text = IniFile::trimmedBlanks(line);
    if (!text.startsWith(u'['))
        return std::nullopt;
    // The last "]" closes the name, so "[a]b]" is "a]b" and text after the bracket is ignored.
    // Without a "]" the rest of the line is the name.
    const int close = text.lastIndexOf(u']');
    return IniFile::trimmedBlanks(close > 0 ? text.mid(1, close - 1) : text.mid(1));
}

// The key of an entry line (the whole line when it has no "="), nullopt for a blank line,
// a comment or a header.
std::optional<QString> entryName(const QString &line)
{
    const QString text = IniFile::trimmedBlanks(line);
    if (text.isEmpty() || text.startsWith(u';') || text.startsWith(u'['))
        return std::nullopt;
    // The first "=" ends the key, so "a=b=c" has the key "a". A line such as "=x" is still an
    // entry, with an empty key.
    const int equals = text.indexOf(u'=');
    return IniFile::trimmedBlanks(equals < 0 ? text : text.left(equals));
}

QString unquoted(const QString &value)
{
    // The size check keeps a lone quote as it is, since its front and back are the same character.
    // Just one matching pair is taken off.
    if (value.size() >= 2 && (value.front() == u'"' || value.front() == u'\'')
        && value.back() == value.front())
        return value.mid(1, value.size() - 2);
    return value;
}

} // namespace

QString IniFile::trimmedBlanks(const QString &text)
{
    qsizetype begin = 0;
    qsizetype end = text.size();
    while (begin < end && isBlank(text.at(begin)))
        ++begin;
    while (end > begin && isBlank(text.at(end - 1)))
        --end;
    return text.mid(begin, end - begin);
}

std::optional<IniFile> IniFile::load(const QString &path)
{
    // A file that does not exist yet is an empty one, not a failure; nullopt is left for a file
    // that exists but can't be read, so a caller can tell the two apart.
    if (!QFileInfo::exists(path))
        return IniFile();
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    const QByteArray bytes = file.readAll();
    // readAll reports no failure itself, so a read that broke off halfway shows only here.
    if (file.error() != QFileDevice::NoError)
        return std::nullopt;
    return fromBytes(bytes);
}

IniFile IniFile::fromBytes(const QByteArray &bytes)
{
    IniFile ini;
    ini.m_bom = bytes.startsWith(utf8Bom);
    const QByteArray body = ini.m_bom ? bytes.mid(utf8Bom.size()) : bytes;
    QStringDecoder decoder(QStringConverter::Utf8);
    QString text = decoder(body);
    if (decoder.hasError()) {
        // Not UTF-8: an older file in a single-byte code page, kept byte for byte.
        ini.m_utf8 = false;
        // Latin-1 maps each byte to the character of the same number, so toLatin1 in toBytes gives
        // the same bytes back.
        text = QString::fromLatin1(body);
    }
    ini.m_lines = text.split(u'\n');
    // split returns at least one element, so back() is valid even for empty text, which ends up
    // with no lines. "a\n\n" keeps its blank line: only the last empty piece goes.
    if (ini.m_lines.back().isEmpty())
        ini.m_lines.removeLast(); // the end of the last line, not a line of its own
    for (QString &line : ini.m_lines) {
        if (line.endsWith(u'\r'))
            line.chop(1);
    }
    return ini;
}

// Ends each line with CR LF, the last one too, whatever line ends the file was loaded with.
QByteArray IniFile::toBytes() const
{
    QString text;
    for (const QString &line : m_lines)
        text += line + QStringLiteral("\r\n");
    if (!m_utf8) {
        // A single-byte file stays one unless a character it cannot hold was written into it.
        const bool fits = std::all_of(text.cbegin(), text.cend(),
                                      [](QChar c) { return c.unicode() <= 0xFF; });
        if (fits)
            return text.toLatin1();
    }
    return (m_bom ? utf8Bom : QByteArray()) + text.toUtf8();
}

// QSaveFile writes to a temporary file and puts it in place on commit, so a failed save leaves the
// old file as it was.
bool IniFile::save(const QString &path) const
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    const QByteArray bytes = toBytes();
    if (file.write(bytes) != bytes.size()) {
        file.cancelWriting();
        return false;
    }
    return file.commit();
}

IniFile::Span IniFile::findSection(const QString &section) const
{
    const QString name = trimmedBlanks(section);
    Span span;
    for (int i = 0; i < m_lines.size(); ++i) {
        const std::optional<QString> header = headerName(m_lines.at(i));
        if (!header)
            continue;
        // Any header after the match ends the section, and this is tested before the name. A
        // second section of the same name is therefore not searched. For "[A]", "x=1", "[B]" the
        // span of A has header 0 and end 2, the end being exclusive.
        if (span.header >= 0) {
            span.end = i;
            return span;
        }
        if (sameName(*header, name))
            span.header = i;
    }
    if (span.header >= 0)
        span.end = m_lines.size();
    return span;
}

int IniFile::findKey(const Span &span, const QString &key) const
{
    if (span.header < 0)
        return -1;
    const QString name = trimmedBlanks(key);
    // The first of several equal keys wins, for reading, setting and removing alike.
    for (int i = span.header + 1; i < span.end; ++i) {
        const std::optional<QString> entry = entryName(m_lines.at(i));
        if (entry && sameName(*entry, name))
            return i;
    }
    return -1;
}

std::optional<QString> IniFile::rawValue(const QString &section, const QString &key) const
{
    const int line = findKey(findSection(section), key);
    if (line < 0)
        return std::nullopt;
    const QString text = trimmedBlanks(m_lines.at(line));
    const int equals = text.indexOf(u'=');
    // A line without "=" is found by its name but has no value. "k=" differs from it: its value is
    // an empty string.
    if (equals < 0)
        return std::nullopt;
    return trimmedBlanks(text.mid(equals + 1));
}

std::optional<QString> IniFile::value(const QString &section, const QString &key) const
{
    const std::optional<QString> raw = rawValue(section, key);
    if (!raw)
        return std::nullopt;
    return unquoted(*raw);
}

QStringList IniFile::sectionLines(const QString &section) const
{
    const Span span = findSection(section);
    QStringList lines;
    // The header test belongs to the loop condition because a missing section has a negative
    // header, from which there is nothing to walk.
    for (int i = span.header + 1; span.header >= 0 && i < span.end; ++i) {
        if (entryName(m_lines.at(i)))
            lines << trimmedBlanks(m_lines.at(i));
    }
    return lines;
}

void IniFile::setValue(const QString &section, const QString &key, const QString &value)
{
    const Span span = findSection(section);
    if (span.header < 0) {
        m_lines << QLatin1Char('[') + trimmedBlanks(section) + QLatin1Char(']');
        m_lines << trimmedBlanks(key) + QLatin1Char('=') + value;
        return;
    }
    const int line = findKey(span, key);
    if (line >= 0) {
        // The key keeps the spelling it has in the file, but blanks around it are dropped.
        // entryName can't be nullopt here, as findKey returns only lines that have one.
        m_lines[line] = *entryName(m_lines.at(line)) + QLatin1Char('=') + value;
        return;
    }
    // After the section's last non-blank line, so blank lines between sections stay there.
    int at = span.header + 1;
    // For "[A]", "x=1", "", "[B]" the new key goes to index 2, before the blank line. Comments
    // count as non-blank, so it lands after them.
    for (int i = span.header + 1; i < span.end; ++i) {
        if (!trimmedBlanks(m_lines.at(i)).isEmpty())
            at = i + 1;
    }
    m_lines.insert(at, trimmedBlanks(key) + QLatin1Char('=') + value);
}

bool IniFile::removeKey(const QString &section, const QString &key)
{
    const int line = findKey(findSection(section), key);
    if (line < 0)
        return false;
    m_lines.removeAt(line);
    return true;
}

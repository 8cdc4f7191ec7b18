#include "bookmarks/IniFile.h"

#include "io/FileIo.h"
#include "io/SafeFile.h"

#include <QStringDecoder>

#include <QHash>

#include <algorithm>

namespace {

const QByteArray utf8Bom("\xEF\xBB\xBF");

// A byte order mark that stands inside the file (two before a header, say) hides no name.
bool isBlank(QChar c)
{
    return c == u' ' || c == u'\t' || c == u'\v' || c == u'\f' || c == u'\r' || c == QChar::ByteOrderMark;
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
    const int equals = text.indexOf(u'=');
    return IniFile::trimmedBlanks(equals < 0 ? text : text.left(equals));
}

// The bytes as UTF-8, complete in themselves: a sequence cut off at the end is an error, not
// bytes held back for more to come, and a byte order mark is a character like any other (the
// file's own, at its very start, is taken off before).
std::optional<QString> decodedUtf8(const QByteArray &bytes)
{
    QStringDecoder decoder(QStringConverter::Utf8,
                           QStringConverter::Flag::Stateless | QStringConverter::Flag::ConvertInitialBom);
    QString text = decoder(bytes);
    if (decoder.hasError())
        return std::nullopt;
    return text;
}

// A line a single-byte file can take as it is: every character fits in Latin-1, and its
// bytes do not happen to be UTF-8 (the line would read as other characters next time).
bool fitsSingleByte(const QString &text)
{
    bool ascii = true;
    for (QChar c : text) {
        if (c.unicode() > 0xFF)
            return false;
        ascii = ascii && c.unicode() < 0x80;
    }
    return ascii || !decodedUtf8(text.toLatin1());
}

QString unquoted(const QString &value)
{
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
    const FileIo::WholeRead read = FileIo::readFile(path);
    if (read.ok)
        return fromBytes(read.bytes);
    if (read.kind == FileIo::PathKind::Missing)
        return IniFile();
    return std::nullopt;
}

IniFile IniFile::fromBytes(const QByteArray &bytes)
{
    IniFile ini;
    ini.m_bom = bytes.startsWith(utf8Bom);
    const QByteArray body = ini.m_bom ? bytes.mid(utf8Bom.size()) : bytes;
    const std::optional<QString> whole = decodedUtf8(body);
    // Not UTF-8 as a whole: an older file in a single-byte code page, perhaps with lines
    // added in UTF-8 by hand. Each line reads by itself.
    ini.m_singleByte = !whole;
    const auto add = [&ini](Line line) {
        if (line.text.endsWith(u'\r'))
            line.text.chop(1);
        ini.m_lines.append(std::move(line));
    };
    if (whole) {
        const QStringList textLines = whole->split(u'\n');
        ini.m_lines.reserve(textLines.size());
        for (const QString &text : textLines)
            add(Line{text, false});
    } else {
        const QList<QByteArray> rawLines = body.split('\n');
        ini.m_lines.reserve(rawLines.size());
        for (const QByteArray &raw : rawLines) {
            const std::optional<QString> utf8 = decodedUtf8(raw);
            add(Line{utf8 ? *utf8 : QString::fromLatin1(raw), !utf8});
        }
    }
    if (ini.m_lines.back().text.isEmpty())
        ini.m_lines.removeLast(); // the end of the last line, not a line of its own
    return ini;
}

QByteArray IniFile::toBytes() const
{
    QByteArray bytes = m_bom ? utf8Bom : QByteArray();
    for (const Line &line : m_lines)
        bytes += (line.latin1 ? line.text.toLatin1() : line.text.toUtf8()) + "\r\n";
    return bytes;
}

SafeFile::Result IniFile::save(const QString &path) const
{
    return SafeFile::write(path, toBytes());
}

IniFile::Line IniFile::madeLine(const QString &text)
{
    if (m_singleByte) {
        if (fitsSingleByte(text))
            return Line{text, true};
        // The line needs UTF-8: the whole file becomes UTF-8, every line reading as before.
        for (Line &line : m_lines)
            line.latin1 = false;
        m_singleByte = false;
    }
    return Line{text, false};
}

IniFile::Span IniFile::findSection(const QString &section) const
{
    const QString name = trimmedBlanks(section);
    Span span;
    for (int i = 0; i < m_lines.size(); ++i) {
        const std::optional<QString> header = headerName(m_lines.at(i).text);
        if (!header)
            continue;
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
    for (int i = span.header + 1; i < span.end; ++i) {
        const std::optional<QString> entry = entryName(m_lines.at(i).text);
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
    const QString text = trimmedBlanks(m_lines.at(line).text);
    const int equals = text.indexOf(u'=');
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
    for (int i = span.header + 1; span.header >= 0 && i < span.end; ++i) {
        if (entryName(m_lines.at(i).text))
            lines << trimmedBlanks(m_lines.at(i).text);
    }
    return lines;
}

void IniFile::setValue(const QString &section, const QString &key, const QString &value)
{
    const Span span = findSection(section);
    if (span.header < 0) {
        m_lines.append(madeLine(QLatin1Char('[') + trimmedBlanks(section) + QLatin1Char(']')));
        m_lines.append(madeLine(trimmedBlanks(key) + QLatin1Char('=') + value));
        return;
    }
    const int line = findKey(span, key);
    if (line >= 0) {
        const QString text = *entryName(m_lines.at(line).text) + QLatin1Char('=') + value;
        m_lines[line] = madeLine(text);
        return;
    }
    // After the section's last non-blank line, so blank lines between sections stay there.
    int at = span.header + 1;
    for (int i = span.header + 1; i < span.end; ++i) {
        if (!trimmedBlanks(m_lines.at(i).text).isEmpty())
            at = i + 1;
    }
    m_lines.insert(at, madeLine(trimmedBlanks(key) + QLatin1Char('=') + value));
}

bool IniFile::removeKey(const QString &section, const QString &key)
{
    return removeKeys(section, QStringList{key}) > 0;
}

int IniFile::removeKeys(const QString &section, const QStringList &keys)
{
    const Span span = findSection(section);
    if (span.header < 0 || keys.isEmpty())
        return 0;
    // How many lines each name still takes away, names folded as the matching ignores case.
    QHash<QString, int> pending;
    for (const QString &key : keys)
        ++pending[trimmedBlanks(key).toCaseFolded()];
    QList<Line> kept;
    kept.reserve(m_lines.size());
    int removed = 0;
    for (int i = 0; i < m_lines.size(); ++i) {
        if (i > span.header && i < span.end) {
            const std::optional<QString> entry = entryName(m_lines.at(i).text);
            if (entry) {
                const auto found = pending.find(entry->toCaseFolded());
                if (found != pending.end() && found.value() > 0) {
                    --found.value();
                    ++removed;
                    continue;
                }
            }
        }
        kept.append(m_lines.at(i));
    }
    m_lines = std::move(kept);
    return removed;
}

/*
 * Loads and saves the picker's settings, its colour history and its zoom picture, kept as two
 * files in the data directory. LoadSettings reads both and hands them to readSettings, where
 * applyLines fills the result step by step and a failed step brings in fallback values.
 * settingsFileText writes the lines in the order applyLines expects, so the two must change
 * together. AddToHistory treats the swatches as a ring whose current place is bytHistoryPos.
 */
#include "picker/PickerSettings.h"

#include <QBuffer>
#include <QDir>
#include <QRegularExpression>

#include <cmath>
#include <limits>

#include "io/FileIo.h"
#include "io/SafeFile.h"

namespace PickerSettings {

QString HistorySlot::tag() const
{
    return blank ? QStringLiteral("blank") : QString::number(color);
}

int AddToHistory(History &history, ColorRef newColor)
{
    // applyLines accepts positions up to 255, so one outside the swatches is brought back to 0
    // before it is used as an index.
    int pos = history.bytHistoryPos;
    if (pos < 0 || pos >= HistorySlots)
        pos = 0;
    // A colour equal to the one at the current place is stored there again; a different one goes
    // to the next slot, and after the last slot the ring starts over at 0.
    if (history.swatches[pos].color != newColor)
        pos = (pos + 1) % HistorySlots;
    // A blank first swatch means the history starts afresh. Without this, the first colour after
    // ClearHistory could land in slot 1 and leave slot 0 blank.
    if (history.swatches[0].blank)
        pos = 0;
    history.swatches[pos] = HistorySlot{false, newColor};
    history.bytHistoryPos = pos;
    return pos;
}

void ClearHistory(History &history)
{
    history.swatches.fill(HistorySlot{});
    history.bytHistoryPos = 0;
}

QString zoomText(int index)
{
    if (index < 0 || index >= ZoomItems)
        return {};
    return QStringLiteral("%1%").arg(ZoomFactors[index] * 100);
}

int zoomIndexOf(const QString &typed)
{
    // "200%", "200 %" and " 200 " all come down to the digits 200, which match a factor of 2.
    QString digits = typed.trimmed();
    if (digits.endsWith(u'%'))
        digits = digits.chopped(1).trimmed();
    for (const QChar ch : digits) {
        if (ch < u'0' || ch > u'9')
            return -1;
    }
    // Empty text passes the digit loop and is refused here, as is a number too large for an int.
    bool ok = false;
    const int percent = digits.toInt(&ok);
    if (!ok)
        return -1;
    for (int i = 0; i < ZoomItems; ++i) {
        if (ZoomFactors[size_t(i)] * 100 == percent)
            return i;
    }
    return -1;
}

namespace {

// The file's lines, whichever of CR LF, LF or CR ends them.
QStringList fileLines(const QByteArray &bytes)
{
    QString text = QString::fromLatin1(bytes);
    // The pairs must go first: replacing the lone CR before them would turn each CR LF into two
    // line ends and add an empty line.
    text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    QStringList lines = text.split(QLatin1Char('\n'));
    // The terminator of the last line opens no line of its own.
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    return lines;
}

// A plain decimal number once the blanks around it are gone.
std::optional<double> number(const QString &line)
{
    static const QRegularExpression pattern(
        QStringLiteral("^[+-]?(\\d+(\\.\\d*)?|\\.\\d+)([eE][+-]?\\d+)?$"));
    const QString trimmed = line.trimmed();
    if (!pattern.match(trimmed).hasMatch())
        return std::nullopt;
    bool ok = false;
    const double value = trimmed.toDouble(&ok);
    return ok && std::isfinite(value) ? std::optional<double>(value) : std::nullopt;
}

// The leading number of a line (blanks before it skipped), 0 when it starts with none.
double leadingNumber(const QString &line)
{
    // Text after the number is ignored, so "255 x" gives 255.
    static const QRegularExpression pattern(
        QStringLiteral("^\\s*([+-]?(\\d+(\\.\\d*)?|\\.\\d+)([eE][+-]?\\d+)?)"));
    const QRegularExpressionMatch match = pattern.match(line);
    if (!match.hasMatch())
        return 0;
    // A number too large for a double comes back as infinity and not as 0, so the range test in
    // colour() refuses it instead of showing black.
    const double value = match.captured(1).toDouble();
    return std::isfinite(value) ? value : std::numeric_limits<double>::infinity();
}

std::optional<qint64> roundedInRange(double value, qint64 low, qint64 high)
{
    // Rounding comes before the test, so 16777215.4 still counts as 0xFFFFFF. The negated
    // condition also turns away a NaN, for which both comparisons are false.
    const double rounded = std::nearbyint(value);
    if (!(rounded >= double(low) && rounded <= double(high)))
        return std::nullopt;
    return qint64(rounded);
}

// A colour a swatch can show: 0x000000-0xFFFFFF.
std::optional<ColorRef> colour(double value)
{
    const std::optional<qint64> rounded = roundedInRange(value, 0, 0xFFFFFF);
    return rounded ? std::optional<ColorRef>(ColorRef(*rounded)) : std::nullopt;
}

// Takes the #TRUE# and #FALSE# that settingsFileText writes, the bare words in either case, and a
// number, where anything but 0 is true.
std::optional<bool> boolean(const QString &line)
{
    const QString text = line.trimmed();
    if (text.compare(QLatin1String("#TRUE#"), Qt::CaseInsensitive) == 0
        || text.compare(QLatin1String("True"), Qt::CaseInsensitive) == 0)
        return true;
    if (text.compare(QLatin1String("#FALSE#"), Qt::CaseInsensitive) == 0
        || text.compare(QLatin1String("False"), Qt::CaseInsensitive) == 0)
        return false;
    if (const std::optional<double> value = number(text))
        return *value != 0;
    return std::nullopt;
}

// The steps of the read; false at the first one that fails. What was applied before stays in
// `settings`.
bool applyLines(const QStringList &lines, const std::optional<QImage> &zoomPicture,
                Settings &settings, std::optional<QImage> &picture)
{
    if (lines.isEmpty())
        return false;
    // Text that is no number leaves the old colour as it was; a number outside the colour range
    // ends the read.
    if (const std::optional<double> value = number(lines[0])) {
        const std::optional<ColorRef> old = colour(*value);
        if (!old)
            return false;
        settings.oldColor = *old;
    }
    // Tested only after the old colour is taken, so a file cut off behind its first line still
    // gives that colour back.
    if (lines.size() < 12)
        return false;

    if (const std::optional<double> value = number(lines[1])) {
        const std::optional<qint64> width =
            roundedInRange(*value, 0, std::numeric_limits<int>::max());
        if (!width)
            return false;
        settings.outerWidth = int(*width);
    }
    if (const std::optional<double> value = number(lines[2])) {
        // -1 is let through because zoomIndexOf returns it for a zoom that matches no item, and
        // settingsFileText writes the index unchanged.
        const std::optional<qint64> index = roundedInRange(*value, -1, ZoomItems - 1);
        if (!index)
            return false;
        settings.zoomIndex = int(*index);
    }
    // An empty line keeps the option's present value, but other text that boolean() cannot read
    // ends the read.
    for (const auto &[line, option] : {std::pair{3, &settings.autoCopy},
                                       std::pair{4, &settings.autoPaste}}) {
        if (lines[line].isEmpty())
            continue;
        const std::optional<bool> value = boolean(lines[line]);
        if (!value)
            return false;
        *option = *value;
    }
    if (!lines[5].isEmpty()) {
        const std::optional<double> value = number(lines[5]);
        const std::optional<qint64> pos = value ? roundedInRange(*value, 0, 255) : std::nullopt;
        if (!pos)
            return false;
        settings.history.bytHistoryPos = int(*pos);
    }
    for (int slot = 0; slot < HistorySlots; ++slot) {
        const QString &line = lines[6 + slot];
        // The comparison starts at the second character to step over the opening quote of "blank"
        // as settingsFileText writes it.
        if (line.mid(1, 5) == QLatin1String("blank")) {
            settings.history.swatches[slot] = HistorySlot{};
            continue;
        }
        const std::optional<ColorRef> value = colour(leadingNumber(line));
        if (!value)
            return false;
        settings.history.swatches[slot] = HistorySlot{false, *value};
    }
    // An absent picture is no fault, but a null image stands for a file that could not be read or
    // decoded and makes the whole read fail.
    if (zoomPicture) {
        if (zoomPicture->isNull())
            return false;
        picture = zoomPicture;
    }
    return true;
}

// Gives nullopt when no regular file is there and a null image when there is one that yields no
// picture; applyLines depends on the difference.
std::optional<QImage> zoomPictureIn(const QString &dataDir)
{
    // Read without blocking: a pipe or a device of that name is no picture.
    const FileIo::WholeRead read = FileIo::readFile(QDir(dataDir).filePath(ZoomPictureFileName));
    if (read.kind != FileIo::PathKind::Regular)
        return std::nullopt;
    return read.ok ? QImage::fromData(read.bytes) : QImage();
}

} // namespace

LoadResult readSettings(const std::optional<QByteArray> &fileBytes,
                        const std::optional<QImage> &zoomPicture)
{
    LoadResult result;
    if (!fileBytes)
        return result;
    result.fileFound = true;
    if (applyLines(fileLines(*fileBytes), zoomPicture, result.settings, result.zoomPicture))
        return result;

    // A damaged file: the defaults, without a word. The old colour and the swatches read before
    // the fault stay.
    result.damaged = true;
    // These fields may already hold values from lines before the fault, so each is set again.
    result.settings.outerWidth = DamagedFileWidth;
    result.settings.zoomIndex = 1;
    result.settings.autoCopy = true;
    result.settings.autoPaste = true;
    result.settings.history.bytHistoryPos = 0;
    result.zoomPicture.reset();
    // A picture that decoded is still handed back when the fault lay in the settings text.
    if (zoomPicture && !zoomPicture->isNull())
        result.zoomPicture = zoomPicture;
    return result;
}

LoadResult LoadSettings(const QString &dataDir)
{
    const FileIo::WholeRead read = FileIo::readFile(QDir(dataDir).filePath(SettingsFileName));
    // With no settings file the result is the defaults, not marked as damaged, and the zoom
    // picture is not looked for.
    if (read.kind == FileIo::PathKind::Missing)
        return readSettings(std::nullopt, std::nullopt);
    // A file that is there but cannot be read (or a pipe or a device of that name, never
    // waited on) counts as damaged.
    return readSettings(read.ok ? read.bytes : QByteArray(), zoomPictureIn(dataDir));
}

QByteArray settingsFileText(const Settings &settings)
{
    const auto flag = [](bool value) { return value ? QByteArrayLiteral("#TRUE#") : QByteArrayLiteral("#FALSE#"); };
    QList<QByteArray> lines;
    // The line order is fixed: old colour, width, zoom index, the two options, history position,
    // then the swatches. A width below NarrowWidth is raised to it on the way out.
    lines << QByteArray::number(settings.oldColor)
          << QByteArray::number(qMax(settings.outerWidth, NarrowWidth))
          << QByteArray::number(settings.zoomIndex) << flag(settings.autoCopy)
          << flag(settings.autoPaste) << QByteArray::number(settings.history.bytHistoryPos);
    for (const HistorySlot &slot : settings.history.swatches)
        lines << (slot.blank ? QByteArrayLiteral("\"blank\"") : QByteArray::number(slot.color));
    QByteArray text;
    // The last line gets its CR LF too; fileLines drops the empty piece this leaves when the text
    // is split.
    for (const QByteArray &line : lines)
        text += line + "\r\n";
    return text;
}

namespace {

// The program's one safe way to replace a whole file: a failed write leaves the old one whole.
SaveResult saveWhole(const QString &path, const QByteArray &bytes)
{
    const SafeFile::Result written = SafeFile::write(path, bytes);
    return {written.ok(), written.error};
}

} // namespace

SaveResult SaveSettings(const QString &dataDir, const Settings &settings)
{
    const QString path = QDir(dataDir).filePath(SettingsFileName);
    // A read-only copy from an earlier run must not keep the settings from being saved.
    FileIo::makeWritable(path);
    const QByteArray text = settingsFileText(settings);
    return saveWhole(path, text);
}

SaveResult SaveZoomPicture(const QString &dataDir, const QImage &picture)
{
    // Refused before any file is touched, so a picture saved earlier stays in place.
    if (picture.isNull())
        return {false, QStringLiteral("no picture")};
    // The bitmap is built in memory first, so a failed conversion also returns before the file is
    // replaced.
    QByteArray bitmap;
    QBuffer buffer(&bitmap);
    if (!buffer.open(QIODevice::WriteOnly) || !picture.save(&buffer, "BMP"))
        return {false, QStringLiteral("the picture cannot be made a bitmap")};
    return saveWhole(QDir(dataDir).filePath(ZoomPictureFileName), bitmap);
}

} // namespace PickerSettings

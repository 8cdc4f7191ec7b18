#include "toolkit/clsCommonDialog.h"

#include <QFileInfo>
#include <QStringList>

#include "toolkit/Strings.h"

namespace {

// The extension a save falls back to when the chosen type has no single one.
const QString defaultExtension = QStringLiteral("gpl");

// "desc|pattern|desc|pattern|" into the ordered types. The closing "|" may be missing; an
// empty element ends the list, as the double terminator does for the platform's dialogs,
// and a description without a pattern is dropped.
void splitFilter(const QString &filter, QStringList &names, QStringList &patterns)
{
    QStringList elements = filter.split(QLatin1Char('|'));
    const qsizetype end = elements.indexOf(QString());
    if (end >= 0)
        elements.resize(end);
    for (qsizetype i = 0; i + 1 < elements.size(); i += 2) {
        names.append(elements.at(i));
        patterns.append(elements.at(i + 1));
    }
}

// At most maxLength characters, never splitting a surrogate pair.
QString cutName(const QString &name, int maxLength)
{
    if (name.size() <= maxLength)
        return name;
    int length = maxLength;
    if (length > 0 && name.at(length - 1).isHighSurrogate())
        --length;
    return name.left(length);
}

} // namespace

clsCommonDialog::clsCommonDialog(FileChooser &chooser) : chooser(chooser) {}

QString clsCommonDialog::firstExtension(const QString &pattern)
{
    const QStringList masks = pattern.split(QLatin1Char(';'), Qt::SkipEmptyParts);
    for (const QString &mask : masks) {
        const QString m = mask.trimmed();
        if (!m.startsWith(QLatin1String("*.")))
            continue;
        const QString extension = m.mid(2);
        if (!extension.isEmpty() && !extension.contains(QLatin1Char('*'))
            && !extension.contains(QLatin1Char('?')) && !extension.contains(QLatin1Char('[')))
            return extension;
    }
    return QString();
}

QString clsCommonDialog::suffixForType(const FileRequest &request, int typeIndex)
{
    QString suffix;
    if (typeIndex >= 1 && typeIndex <= request.typePatterns.size())
        suffix = firstExtension(request.typePatterns.at(typeIndex - 1));
    if (suffix.isEmpty())
        suffix = request.defaultSuffix;
    while (suffix.startsWith(QLatin1Char('.')))
        suffix.remove(0, 1);
    return suffix;
}

FileRequest clsCommonDialog::makeRequest(FileRequest::Mode mode, QWidget *owner,
                                         const QString &title, const QString &initDir,
                                         const QString &filter, qint32 flags) const
{
    FileRequest request;
    request.mode = mode;
    request.owner = owner;
    request.title = title;
    request.initialDir = initDir;
    splitFilter(filter, request.typeNames, request.typePatterns);
    // A save dialog never applies file-must-exist: the point is to name a new file.
    request.fileMustExist = mode == FileRequest::Mode::Open && (flags & OFN_FILEMUSTEXIST);
    request.pathMustExist = flags & OFN_PATHMUSTEXIST;
    request.overwritePrompt = flags & OFN_OVERWRITEPROMPT;
    request.hideReadOnly = flags & OFN_HIDEREADONLY;
    return request;
}

QString clsCommonDialog::ShowOpen(QWidget *hwnd, const QString &Title, const QString &InitDir,
                                  const QString &Filter, qint32 flags)
{
    const QString initDir = InitDir.isEmpty() ? lastPath : InitDir;
    const FileRequest request =
        makeRequest(FileRequest::Mode::Open, hwnd, Title, initDir, Filter, flags);
    const FileAnswer answer = chooser.choose(request);
    if (answer.path.size() > maxOpenPath)
        return QString();
    // Spaces around the path go; a tab or line break is part of the name.
    const QString result = trimmedSpaces(answer.path);
    if (!result.isEmpty()) {
        lastPath = result;
        filterIndex = answer.typeIndex;
    }
    return result;
}

QString clsCommonDialog::ShowSave(QWidget *hwnd, const QString &Title, const QString &FileName,
                                  const QString &InitDir, const QString &Filter, qint32 flags)
{
    FileRequest request =
        makeRequest(FileRequest::Mode::Save, hwnd, Title, InitDir, Filter, flags);
    request.fileName = cutName(FileName, maxSaveFileName);
    request.defaultSuffix = defaultExtension;
    const FileAnswer answer = chooser.choose(request);
    QString result = answer.path;
    if (result.isEmpty())
        return QString();
    // Whatever the chooser, a name typed without extension gets the chosen type's. The Qt
    // dialog has done this already (and asked before replacing that file), so the rule is
    // the dialog's own: a name with any dot keeps what it has.
    const QString name = QFileInfo(result).fileName();
    if (!name.isEmpty() && !name.contains(QLatin1Char('.'))) {
        const QString suffix = suffixForType(request, answer.typeIndex);
        if (!suffix.isEmpty())
            result += QLatin1Char('.') + suffix;
    }
    if (result.size() > maxSavePath)
        return QString();
    filterIndex = answer.typeIndex;
    return result;
}

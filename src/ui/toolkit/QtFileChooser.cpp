/*
 * Turns a FileRequest into a Qt file dialog, runs it and turns the result into a FileAnswer. Types
 * are matched by position: nameFilters keeps the request's order, so a filter's index plus 1 is
 * the type number used both for the answer and for the default suffix. makeDialog does the whole
 * setup without showing anything, and choose runs the dialog and deletes it.
 */
#include "toolkit/QtFileChooser.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>
#include <QPointer>
#include <QRegularExpression>

#include "toolkit/clsCommonDialog.h"

namespace {

// The masks of a pattern: "*.gba;*.agb;*.bin" gives *.gba, *.agb, *.bin.
QStringList masksOf(const QString &pattern)
{
    QStringList masks;
    const QStringList parts = pattern.split(QLatin1Char(';'), Qt::SkipEmptyParts);
    for (const QString &part : parts) {
        const QString mask = part.trimmed();
        if (!mask.isEmpty())
            masks.append(mask);
    }
    return masks;
}

// Builds one filter string whose last parentheses hold exactly the pattern's masks, separated by
// spaces. "ZIX Palette (*.gpl)" with "*.gpl" comes back as it is; "Palette" with "*.gpl;*.pal"
// becomes "Palette (*.gpl *.pal)". An empty pattern counts as "*".
QString nameFilterFor(const QString &description, const QString &pattern)
{
    QStringList masks = masksOf(pattern);
    if (masks.isEmpty())
        masks.append(QStringLiteral("*"));
    const QString maskList = masks.join(QLatin1Char(' '));
    // The dialog filters by the space-separated masks in the last parentheses.
    static const QRegularExpression trailingList(QStringLiteral("^(.*)\\(([^()]*)\\)$"));
    const QRegularExpressionMatch match = trailingList.match(description);
    if (match.hasMatch()) {
        const QString inside = match.captured(2);
        if (inside.split(QLatin1Char(' '), Qt::SkipEmptyParts) == masks)
            return description;
        // "(*.gba, *.agb, *.bin)" names the right masks but would filter by "*.gba,":
        // keep the words, give the dialog its own separators.
        static const QRegularExpression separators(QStringLiteral("[\\s,;]+"));
        // "Images (*.gba, *.agb, *.bin)" becomes "Images (*.gba *.agb *.bin)".
        if (inside.split(separators, Qt::SkipEmptyParts) == masks)
            return match.captured(1) + QLatin1Char('(') + maskList + QLatin1Char(')');
    }
    // Also reached when the parentheses hold something other than the masks: they stay as words,
    // and the real list follows in parentheses of its own.
    return description + QStringLiteral(" (") + maskList + QLatin1Char(')');
}

// Holds the dialog open while a typed folder does not exist: the Qt dialog would accept a
// new name in a missing folder.
class FolderCheckedDialog : public QFileDialog
{
public:
    FolderCheckedDialog(QWidget *owner, const QString &title, bool pathMustExist)
        : QFileDialog(owner, title), pathMustExist(pathMustExist)
    {
    }

    void accept() override
    {
        // ExistingFile mode needs no check here, since the dialog itself then insists on an
        // existing file.
        if (pathMustExist && fileMode() == QFileDialog::AnyFile) {
            const QStringList files = selectedFiles();
            if (!files.isEmpty()) {
                const QFileInfo info(files.first());
                // A typed name that is itself a folder is left to QFileDialog; for other names
                // only the parent folder is tested, as the file may be new.
                if (!info.isDir() && !info.absoluteDir().exists()) {
                    QMessageBox::warning(this, windowTitle(),
                                         QFileDialog::tr("%1\nDirectory not found.\nPlease verify the "
                                                         "correct directory name was given.")
                                             .arg(QDir::toNativeSeparators(info.absolutePath())));
                    return;
                }
            }
        }
        QFileDialog::accept();
    }

private:
    bool pathMustExist;
};

} // namespace

QStringList QtFileChooser::nameFilters(const FileRequest &request)
{
    QStringList filters;
    // value() gives an empty pattern when typePatterns is shorter than typeNames, so such a type
    // shows all files.
    for (qsizetype i = 0; i < request.typeNames.size(); ++i)
        filters.append(nameFilterFor(request.typeNames.at(i), request.typePatterns.value(i)));
    return filters;
}

int QtFileChooser::chosenType(const QFileDialog &dialog)
{
    // indexOf gives -1 when nothing matches, which becomes 0. Two types with identical filter
    // strings both give the number of the first.
    return int(dialog.nameFilters().indexOf(dialog.selectedNameFilter())) + 1;
}

QFileDialog *QtFileChooser::makeDialog(const FileRequest &request)
{
    auto *dialog = new FolderCheckedDialog(request.owner, request.title, request.pathMustExist);
    // Set before the other properties, as Qt asks for this option.
    dialog->setOption(QFileDialog::DontUseNativeDialog);
    // With an owner only its window chain is blocked; without one the whole application is.
    dialog->setWindowModality(request.owner ? Qt::WindowModal : Qt::ApplicationModal);

    const bool save = request.mode == FileRequest::Mode::Save;
    if (save) {
        dialog->setAcceptMode(QFileDialog::AcceptSave);
        dialog->setFileMode(QFileDialog::AnyFile);
        // Qt's option is the negative of the request's: it turns the question off.
        dialog->setOption(QFileDialog::DontConfirmOverwrite, !request.overwritePrompt);
    } else {
        dialog->setAcceptMode(QFileDialog::AcceptOpen);
        dialog->setFileMode(request.fileMustExist ? QFileDialog::ExistingFile : QFileDialog::AnyFile);
    }

    if (!request.initialDir.isEmpty()) {
        // A path to a file opens its folder.
        const QFileInfo info(request.initialDir);
        dialog->setDirectory(info.isFile() ? info.absolutePath() : request.initialDir);
    }

    const QStringList filters = nameFilters(request);
    if (!filters.isEmpty()) {
        dialog->setNameFilters(filters);
        // Type 1 starts selected, which the first default suffix below relies on.
        dialog->selectNameFilter(filters.first());
    }

    if (save) {
        // A name typed without extension takes the chosen type's; only a save names new
        // files, an open looks for exactly what was typed.
        dialog->setDefaultSuffix(clsCommonDialog::suffixForType(request, 1));
        // Keeps the suffix in step with the type the user picks. The request is captured by value
        // because the dialog may outlive the caller's reference.
        QObject::connect(dialog, &QFileDialog::filterSelected, dialog,
                         [dialog, request](const QString &filter) {
                             const int type = int(dialog->nameFilters().indexOf(filter)) + 1;
                             dialog->setDefaultSuffix(clsCommonDialog::suffixForType(request, type));
                         });
        if (!request.fileName.isEmpty())
            dialog->selectFile(request.fileName);
    }
    return dialog;
}

FileAnswer QtFileChooser::choose(const FileRequest &request)
{
    // exec() runs an event loop in which the owner, and the dialog with it, may be deleted. The
    // QPointer then turns null, the answer stays empty as for a cancel, and the delete below does
    // nothing.
    QPointer<QFileDialog> dialog = makeDialog(request);
    const bool accepted = dialog->exec() == QDialog::Accepted;
    FileAnswer answer;
    if (dialog && accepted) {
        const QStringList files = dialog->selectedFiles();
        if (!files.isEmpty()) {
            answer.path = files.first();
            answer.typeIndex = chosenType(*dialog);
        }
    }
    delete dialog.data();
    return answer;
}

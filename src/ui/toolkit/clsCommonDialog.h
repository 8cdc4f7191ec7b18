#pragma once
#include <QString>
#include <QtGlobal>

#include "toolkit/FileChooser.h"

class QWidget;

// The program's only way of asking for a file name: an open and a save dialog over a
// FileChooser, and the 1-based number of the file type chosen. One object serves one command.
class clsCommonDialog
{
public:
    // The bits of the flag word that the dialogs honour.
    static constexpr qint32 OFN_OVERWRITEPROMPT = 0x2;
    static constexpr qint32 OFN_HIDEREADONLY = 0x4;
    static constexpr qint32 OFN_PATHMUSTEXIST = 0x800;
    static constexpr qint32 OFN_FILEMUSTEXIST = 0x1000;
    // The program's two flag words. Open: no read-only box, the folder and the file must exist.
    // Save: the folder must exist, replacing a file asks first.
    static constexpr qint32 openFlags = OFN_HIDEREADONLY | OFN_PATHMUSTEXIST | OFN_FILEMUSTEXIST;
    static constexpr qint32 saveFlags = OFN_OVERWRITEPROMPT | OFN_PATHMUSTEXIST | OFN_FILEMUSTEXIST;

    // Longest path each dialog can hand back, and the longest default name a save shows.
    static constexpr int maxOpenPath = 254;
    static constexpr int maxSavePath = 127;
    static constexpr int maxSaveFileName = 127;

    explicit clsCommonDialog(FileChooser &chooser);

    // Full path of an existing file, or empty text on cancel or failure. An empty InitDir
    // starts from the path this object last returned.
    QString ShowOpen(QWidget *hwnd, const QString &Title, const QString &InitDir,
                     const QString &Filter, qint32 flags);
    // Full path to save to, or empty text on cancel or failure. A name without extension
    // receives the chosen type's first extension, or ".gpl" when the type has none.
    QString ShowSave(QWidget *hwnd, const QString &Title, const QString &FileName,
                     const QString &InitDir, const QString &Filter, qint32 flags);
    // The type chosen in the last dialog that produced a path; 0 until then.
    int FilterIndex() const { return filterIndex; }

    // The first plain extension of a pattern such as "*.gba;*.agb;*.bin" ("gba"), or empty
    // text when it has none ("*.*", "*").
    static QString firstExtension(const QString &pattern);
    // The extension a save gives to a name typed without one, for the 1-based type.
    static QString suffixForType(const FileRequest &request, int typeIndex);

private:
    FileRequest makeRequest(FileRequest::Mode mode, QWidget *owner, const QString &title,
                            const QString &initDir, const QString &filter, qint32 flags) const;

    FileChooser &chooser;
    QString lastPath;
    int filterIndex = 0;
};

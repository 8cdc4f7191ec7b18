#pragma once
#include <QString>
#include <QStringList>

class QWidget;

// What a file dialog is asked for.
struct FileRequest
{
    enum class Mode { Open, Save };
    Mode mode = Mode::Open;
    QWidget *owner = nullptr;
    QString title;
    QString initialDir;            // empty: the platform's default folder
    QString fileName;              // the name first shown (save)
    QStringList typeNames;         // "ZIX Palette (*.gpl)", in order
    QStringList typePatterns;      // "*.gpl", or "*.gba;*.agb;*.bin", one per type
    bool fileMustExist = false;
    bool pathMustExist = false;
    bool overwritePrompt = false;
    bool hideReadOnly = false;
    QString defaultSuffix;         // given to a name typed without extension when its type has none
};

// What the user chose: an empty path means cancelled.
struct FileAnswer
{
    QString path;
    int typeIndex = 0;  // 1-based position of the chosen type
};

// The seam under clsCommonDialog: the program uses a Qt file dialog, tests a scripted one.
class FileChooser
{
public:
    virtual ~FileChooser() = default;
    virtual FileAnswer choose(const FileRequest &request) = 0;
};

#pragma once
#include <QStringList>

#include "toolkit/FileChooser.h"

class QFileDialog;

// The program's file chooser: a Qt-drawn file dialog (the same everywhere, so the type
// number and the extension rule hold on every desktop), modal to the owner.
class QtFileChooser : public FileChooser
{
public:
    FileAnswer choose(const FileRequest &request) override;

    // The dialog for a request, set up and not shown; the caller owns it.
    static QFileDialog *makeDialog(const FileRequest &request);
    // The dialog's name filter of each type, in order: the description itself when it
    // already names exactly the type's masks, else "Description (*.a *.b)".
    static QStringList nameFilters(const FileRequest &request);
    // The 1-based number of the type selected in a dialog made by makeDialog; 0 for none.
    static int chosenType(const QFileDialog &dialog);
};

#pragma once
#include <QList>

#include "toolkit/FileChooser.h"

// A file chooser for tests: queued answers, every request recorded. An unscripted request
// is cancelled.
class ScriptedChooser : public FileChooser
{
public:
    FileAnswer choose(const FileRequest &request) override;
    QList<FileAnswer> answers;
    QList<FileRequest> requests;
    void answer(const QString &path, int typeIndex = 1) { answers.append({path, typeIndex}); }
};

#pragma once
#include <QTemporaryDir>
#include <memory>

#include "toolkit/FormRegistry.h"
#include "support/ScriptedChooser.h"
#include "support/ScriptedDialogs.h"

#include "toolkit/ProgramLauncher.h"

// Records what would have been opened, so no test starts a real editor.
struct RecordingLauncher : ProgramLauncher
{
    bool openTextFile(const QString &path) override
    {
        opened << path;
        return succeed;
    }
    QStringList opened;
    bool succeed = true;
};

// The surroundings of a window under test: scripted dialogs and chooser, a temporary data
// folder, and a registry that owns the windows.
struct TestApp
{
    TestApp();
    ~TestApp();
    QTemporaryDir dir;
    ScriptedDialogs dialogs;
    ScriptedChooser chooser;
    RecordingLauncher launcher;
    std::unique_ptr<FormRegistry> registry;
    QString path(const QString &name) const { return dir.filePath(name); }
};

// Loads the resources of zixara_ui and chooses the English table; call once in initTestCase.
void initTestResources(const QString &language = QStringLiteral("en-US"));

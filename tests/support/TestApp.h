#pragma once
#include <QTemporaryDir>
#include <memory>

#include "app/FormRegistry.h"
#include "support/ScriptedChooser.h"
#include "support/ScriptedDialogs.h"

class ProgramLauncher;

// The surroundings of a window under test: scripted dialogs and chooser, a temporary data
// folder, and a registry that owns the windows.
struct TestApp
{
    TestApp();
    ~TestApp();
    QTemporaryDir dir;
    ScriptedDialogs dialogs;
    ScriptedChooser chooser;
    std::unique_ptr<FormRegistry> registry;
    QString path(const QString &name) const { return dir.filePath(name); }
};

// Loads the resources of zixara_ui and chooses the English table; call once in initTestCase.
void initTestResources(const QString &language = QStringLiteral("en-US"));

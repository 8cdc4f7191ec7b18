/*
 * Wires a registry to the dialogs, chooser and launcher of the same TestApp.
 */
#include "support/TestApp.h"

#include "toolkit/Strings.h"
#include "toolkit/Resources.h"

TestApp::TestApp()
{
    AppContext context;
    context.dataDir = dir.path();
    context.dialogs = &dialogs;
    context.chooser = &chooser;
    context.launcher = &launcher;
    registry = std::make_unique<FormRegistry>(context);
}

// The registry goes before the members its context points to.
TestApp::~TestApp() { registry.reset(); }

void initTestResources(const QString &language)
{
    initZixaraResources();
    Strings::setLanguage(language);
}

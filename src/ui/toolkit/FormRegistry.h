#pragma once
#include <QHash>
#include <QPointer>
#include <QString>
#include <functional>

#include "toolkit/Form.h"

class Dialogs;
class FileChooser;
class ProgramLauncher;
class ScreenSampler;

// What the windows get from their surroundings; tests fill it with fakes and a temporary folder.
struct AppContext
{
    QString dataDir;                      // where Bookmarks.ini and the other files live
    Dialogs *dialogs = nullptr;           // message boxes and the input prompt
    FileChooser *chooser = nullptr;       // the file dialogs
    ProgramLauncher *launcher = nullptr;  // starts the text editor for the Readme
    ScreenSampler *sampler = nullptr;     // reads the screen for the picker; null: the program's own
};

// One instance per window: loaded (constructed) on first use, unloaded on close.
class FormRegistry
{
public:
    explicit FormRegistry(AppContext context) : context_(std::move(context)) {}
    ~FormRegistry();
    FormRegistry(const FormRegistry &) = delete;
    FormRegistry &operator=(const FormRegistry &) = delete;

    const AppContext &context() const { return context_; }
    Dialogs &dialogs() const { return *context_.dialogs; }

    // The window of type T, loading it (running its Form_Load) when it is not loaded.
    template <class T> T *form()
    {
        const QString name = QString::fromLatin1(T::staticMetaObject.className());
        if (Form *existing = forms_.value(name))
            return static_cast<T *>(existing);
        T *created = new T(*this);
        adopt(name, created);
        return created;
    }
    template <class T> bool isLoaded() const
    {
        return isLoaded(QString::fromLatin1(T::staticMetaObject.className()));
    }
    bool isLoaded(const QString &className) const { return forms_.value(className) != nullptr; }
    template <class T> void unload() { unload(QString::fromLatin1(T::staticMetaObject.className())); }
    // Closes and deletes the named window; a window that is not loaded stays unloaded.
    void unload(const QString &className);
    // The windows that closing the main window takes with it, in this order.
    static QStringList toolWindowsClosedWithMain();

private:
    void adopt(const QString &name, Form *form);

    AppContext context_;
    QHash<QString, QPointer<Form>> forms_;
};

/*
 * Holds one window per class name and deletes it once it has closed, whether the user or unload()
 * closed it.
 */
#include "toolkit/FormRegistry.h"

FormRegistry::~FormRegistry()
{
    // A window owned by another one dies with its owner; its QPointer is then null and the delete
    // does nothing.
    for (const QPointer<Form> &form : std::as_const(forms_))
        delete form.data();
}

void FormRegistry::adopt(const QString &name, Form *form)
{
    forms_.insert(name, form);
    QObject::connect(form, &Form::unloaded, form, [this, name, form] {
        if (forms_.value(name) == form)
            forms_.remove(name);
        form->hide();
        // The signal comes from inside the form's own closeEvent, so deletion must wait for the
        // event loop.
        form->deleteLater();
    });
}

void FormRegistry::unload(const QString &className)
{
    QPointer<Form> form = forms_.value(className);
    if (!form)
        return;
    form->close();
    if (forms_.value(className) == form) {
        // The window refused to close (QueryUnload); unloading from code still removes it.
        forms_.remove(className);
        delete form.data();
    }
}

QStringList FormRegistry::toolWindowsClosedWithMain()
{
    return {QStringLiteral("frmColorPicker"), QStringLiteral("frmCalc"),
            QStringLiteral("frmBookmarks"), QStringLiteral("frmGradient"), QStringLiteral("frmTiles"),
            QStringLiteral("frmFindResults"), QStringLiteral("frmPictureFind")};
}

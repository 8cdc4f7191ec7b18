// Colours between windows: another window's request brings the picker up with its colour, and
// the picker's close answers it.
#include "picker/ColorRequest.h"

#include <QAction>
#include <QLineEdit>
#include <QRadioButton>
#include <QTimer>

#include "color/GbaColor.h"
#include "editor/MainWindowDoor.h"
#include "picker/frmColorPicker.h"
#include "toolkit/FormRegistry.h"
#include "tools/frmGradient.h"

void AskPickerForColor(FormRegistry &registry, const ColorRequest &request)
{
    registry.form<frmColorPicker>()->takeColorRequest(request);
}

bool AnswerColorRequest(FormRegistry &registry, const QString &gbaText, const std::optional<ColorRequest> &request)
{
    if (!request)
        return false;
    MainWindowDoor *main = MainWindowDoor::find(registry);
    if (main && main->isClosing())
        return false;
    const ColorReply answer{*request, gbaText};
    if (request->forMainWindow()) {
        if (!main)
            return false;
        main->takeColorReply(answer);
        return true;
    }
    registry.form<frmGradient>()->takeColorReply(answer);
    return true;
}

namespace {
// The window a request came from: the main window, or the gradient window while it is loaded.
QWidget *askingWindow(FormRegistry &registry, const ColorRequest &request)
{
    if (request.forMainWindow()) {
        MainWindowDoor *main = MainWindowDoor::find(registry);
        return main ? main->mainWidget() : nullptr;
    }
    return registry.isLoaded<frmGradient>() ? registry.form<frmGradient>() : nullptr;
}

void activateAfterClose(QWidget *window)
{
    if (!window)
        return;
    // Once the picker has gone. The answer is applied when the asking window is activated, and
    // the window manager hands the focus to the main window, never to a tool window such as the
    // gradient's. A window the user minimised meanwhile is not brought back for it.
    QTimer::singleShot(0, window, [window] {
        if (!window->isVisible() || window->isMinimized())
            return;
        window->raise();
        window->activateWindow();
    });
}
}

void frmColorPicker::takeColorRequest(const ColorRequest &request)
{
    setNewColor(request.colour);
    tmrTransfer->start();
    pendingRequest = request;
    // The Tag shows the request in its printed form; the answer goes by pendingRequest.
    Tag = request.text();
}

void frmColorPicker::tmrTransfer_Timer()
{
    takeNewColorIntoBoxes();
    // Drawn for mode H without recording the colour; selecting H below records it when the
    // picker was in another mode or had none yet.
    blnNoHistory = true;
    objOption_Click(Surfaces::Mode::Hue);
    blnNoHistory = false;
    objOption[Surfaces::Mode::Hue]->setChecked(true);
    Show(registry());
    tmrTransfer->stop();
}

void frmColorPicker::Form_QueryUnload(bool &)
{
    if (!mnuAutoPaste->isChecked() || !pendingRequest)
        return;
    if (AnswerColorRequest(registry(), txtGBAColor->text(), pendingRequest))
        activateAfterClose(askingWindow(registry(), *pendingRequest));
    pendingRequest.reset();
    Tag.clear();
}

// Colours between windows: another window's request brings the picker up with its colour, and
// the picker's close answers it.
#include "picker/ColorRequest.h"

#include <QAction>
#include <QLineEdit>
#include <QRadioButton>
#include <QTimer>

#include "color/GbaColor.h"
#include "editor/MainWindowDoor.h"
#include "picker/ColorHandOff.h"
#include "picker/frmColorPicker.h"
#include "toolkit/FormRegistry.h"
#include "tools/frmGradient.h"

void AskPickerForColor(FormRegistry &registry, const QColor &color, const QString &request)
{
    registry.form<frmColorPicker>()->takeColorRequest(ColorToColorRef(color), request);
}

bool AnswerColorRequest(FormRegistry &registry, const QString &gbaText, const QString &request)
{
    MainWindowDoor *main = MainWindowDoor::find(registry);
    if (main && main->isClosing())
        return false;
    const QString answer = ColorHandOff::reply(gbaText, request);
    if (ColorHandOff::isMainRequest(request)) {
        if (!main)
            return false;
        main->takeColorReply(answer);
        return true;
    }
    if (ColorHandOff::isGradientRequest(request)) {
        registry.form<frmGradient>()->Tag = answer;
        return true;
    }
    return false;
}

void frmColorPicker::takeColorRequest(ColorRef colour, const QString &request)
{
    setNewColor(colour);
    tmrTransfer->start();
    Tag = request;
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
    if (!mnuAutoPaste->isChecked() || !ColorHandOff::isRequest(Tag))
        return;
    AnswerColorRequest(registry(), txtGBAColor->text(), Tag);
    Tag.clear();
}

#include "picker/ColorRequest.h"

#include "editor/MainWindowDoor.h"
#include "picker/ColorHandOff.h"
#include "toolkit/FormRegistry.h"
#include "tools/frmGradient.h"

void AskPickerForColor(FormRegistry &, const QColor &, const QString &) {}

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

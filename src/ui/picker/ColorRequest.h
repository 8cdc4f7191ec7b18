#pragma once
#include <QString>
#include <optional>

#include "picker/ColorHandOff.h"

class FormRegistry;

// Asks the colour picker for a new colour in place of request.colour: the picker's new colour
// becomes that colour, its transfer timer starts and it takes the request, in that order. The
// picker is loaded when it is not; it shows itself once the asking handler has returned, and
// its reply reaches the asking window when it closes with Auto Paste on.
void AskPickerForColor(FormRegistry &registry, const ColorRequest &request);

// The picker's answer as it closes: its GBA box text, as the reply to request, goes to the
// window that asked, the main window for its grids and the gradient window for its colours
// (loaded when it is not), which keeps it until it is next activated. No request: nothing is
// sent. A closing main window takes nothing, and the gradient window, which goes with it, is
// neither loaded nor given the reply then. True when the answer was delivered.
bool AnswerColorRequest(FormRegistry &registry, const QString &gbaText, const std::optional<ColorRequest> &request);

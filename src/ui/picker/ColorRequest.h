#pragma once
#include <QColor>
#include <QString>

class FormRegistry;

// Asks the colour picker for a new colour in place of colour: the picker's new colour becomes
// colour, its transfer timer starts and its Tag takes the request record, in that order. The
// picker is loaded when it is not; it shows itself once the asking handler has returned, and
// its reply arrives in the asking window's Tag when it closes with Auto Paste on.
void AskPickerForColor(FormRegistry &registry, const QColor &color, const QString &request);

// The picker's answer as it closes: its GBA box text followed by request goes into the Tag of
// the window that asked, the main window for "Pr"/"Ch" and the gradient window for "GrS"/"GrE"
// (loaded when it is not). A closing main window takes nothing, and the gradient window, which
// goes with it, is neither loaded nor written then. True when the answer was delivered.
bool AnswerColorRequest(FormRegistry &registry, const QString &gbaText, const QString &request);

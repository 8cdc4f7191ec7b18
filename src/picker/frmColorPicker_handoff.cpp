#include "picker/ColorRequest.h"

void AskPickerForColor(FormRegistry &, const QColor &, const QString &) {}

// The two conversions that need QtGui's colour, apart from the rest of the codec, so a program
// that uses the codec alone (the command line) does not load QtGui.
#include "color/GbaColor.h"

QColor ColorRefToColor(quint32 colorRef)
{
    return QColor(int(colorRef & 0xFF), int((colorRef >> 8) & 0xFF), int((colorRef >> 16) & 0xFF));
}

quint32 ColorToColorRef(const QColor &color)
{
    return quint32(color.red()) | quint32(color.green()) << 8 | quint32(color.blue()) << 16;
}

/*
 * Prints a colour request as its record and tests whether a code is exactly four hexadecimal
 * digits.
 */
#include "picker/ColorHandOff.h"

#include "color/GbaColor.h"

QString ColorRequest::text() const
{
    switch (asker) {
    case Asker::ActualGrid: return QStringLiteral("Pr") + QString::number(box);
    case Asker::ChangedGrid: return QStringLiteral("Ch") + QString::number(box);
    case Asker::GradientStart: return QStringLiteral("GrS");
    case Asker::GradientEnd: return QStringLiteral("GrE");
    }
    // Reached only by an Asker value outside the four named ones.
    return QString();
}

namespace ColorHandOff {

bool isColorCode(const QString &code) { return code.size() == 4 && IsHexText(code); }

} // namespace ColorHandOff

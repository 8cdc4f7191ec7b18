#include "picker/ColorHandOff.h"

#include "color/GbaColor.h"

namespace ColorHandOff {

QString actualRequest(int box) { return ActualKind + QString::number(box); }
QString changedRequest(int box) { return ChangedKind + QString::number(box); }

bool isMainRequest(const QString &tag) { return tag.startsWith(ActualKind) || tag.startsWith(ChangedKind); }

bool isGradientRequest(const QString &tag) { return tag == GradientStart || tag == GradientEnd; }

bool isColorCode(const QString &code) { return code.size() == 4 && IsHexText(code); }

std::optional<MainReply> readMainReply(const QString &tag)
{
    if (tag.size() < 7)
        return std::nullopt;
    MainReply answer;
    answer.code = tag.left(4);
    answer.kind = tag.mid(4, 2);
    bool ok = false;
    const short box = tag.mid(6).trimmed().toShort(&ok);
    answer.box = ok ? box : -1;
    return answer;
}

std::optional<GradientReply> readGradientReply(const QString &tag)
{
    if (tag.size() < 7)
        return std::nullopt;
    return GradientReply{tag.left(4), tag.mid(4, 3)};
}

} // namespace ColorHandOff

#pragma once
#include <QString>
#include <optional>

// The records by which windows exchange a colour through the colour picker's Tag. A request
// names the box that asks ("Pr3", "Ch15", "GrS", "GrE"); the reply is the picker's ColorCode
// followed by that request ("E003Ch3"). Every function is pure.
namespace ColorHandOff {

inline const QString ActualKind = QStringLiteral("Pr");
inline const QString ChangedKind = QStringLiteral("Ch");
inline const QString GradientStart = QStringLiteral("GrS");
inline const QString GradientEnd = QStringLiteral("GrE");

// "Pr" or "Ch" followed by the box number in decimal: actualRequest(3) is "Pr3".
QString actualRequest(int box);
QString changedRequest(int box);

// A tag holding a request for the main window: it begins with "Pr" or "Ch".
bool isMainRequest(const QString &tag);
// A tag holding a request for the gradient window: exactly "GrS" or "GrE".
bool isGradientRequest(const QString &tag);
inline bool isRequest(const QString &tag) { return isMainRequest(tag) || isGradientRequest(tag); }

// The reply the picker sends: its GBA box text, then the request it answers.
inline QString reply(const QString &gbaText, const QString &request) { return gbaText + request; }

// A code a reply may put into a box: four hexadecimal digits. A code with bit 15 set still
// counts; the box that takes it deals with it as with a typed one.
bool isColorCode(const QString &code);

// A reply as the main window reads it: code = characters 1-4, kind = 5-6, box = the rest read
// as a 16-bit number (-1 where it is none). Nothing for a tag of fewer than 7 characters.
struct MainReply
{
    QString code;
    QString kind;
    int box = -1;
};
std::optional<MainReply> readMainReply(const QString &tag);

// A reply as the gradient window reads it: code = characters 1-4, kind = 5-7. Nothing for a
// tag of fewer than 7 characters.
struct GradientReply
{
    QString code;
    QString kind;
};
std::optional<GradientReply> readGradientReply(const QString &tag);

} // namespace ColorHandOff

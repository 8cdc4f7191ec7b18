#pragma once
#include <QString>
#include <QtGlobal>

// What windows exchange through the colour picker. A request names the box that asks and the
// colour it holds; the reply is the picker's ColorCode for that request. Both print as the
// records users of the picker know ("Ch3", "E003Ch3"), but nothing reads them back: they
// travel as these values. Every function is pure.
struct ColorRequest
{
    enum class Asker { ActualGrid, ChangedGrid, GradientStart, GradientEnd };
    Asker asker = Asker::ChangedGrid;
    // The grid's colour (0-15); unused for the gradient's two colours.
    int box = 0;
    // The colour to edit, as a ColorRef.
    quint32 colour = 0;

    static ColorRequest actual(int box, quint32 colour) { return {Asker::ActualGrid, box, colour}; }
    static ColorRequest changed(int box, quint32 colour) { return {Asker::ChangedGrid, box, colour}; }
    static ColorRequest gradientStart(quint32 colour) { return {Asker::GradientStart, 0, colour}; }
    static ColorRequest gradientEnd(quint32 colour) { return {Asker::GradientEnd, 0, colour}; }

    // The main window's grids ask, or the gradient window.
    bool forMainWindow() const { return asker == Asker::ActualGrid || asker == Asker::ChangedGrid; }
    bool forGradient() const { return !forMainWindow(); }
    // The printed record: "Pr" or "Ch" with the box in decimal ("Pr3", "Ch15"), "GrS", "GrE".
    QString text() const;

    bool operator==(const ColorRequest &other) const
    {
        return asker == other.asker && box == other.box && colour == other.colour;
    }
};

struct ColorReply
{
    ColorRequest request;
    // The picker's GBA box text as it closed; normally a ColorCode of four characters.
    QString code;

    // The printed record: the code followed by the request, "E003Ch3".
    QString text() const { return code + request.text(); }
    // A reply whose code is too short to be one is left waiting: a later reply replaces it.
    bool isComplete() const { return code.size() >= 4; }
};

namespace ColorHandOff {

// A code a reply may put into a box: four hexadecimal digits. A code with bit 15 set still
// counts; the box that takes it deals with it as with a typed one.
bool isColorCode(const QString &code);

} // namespace ColorHandOff

#pragma once
#include <QGroupBox>
#include <QString>

class ColorGrid;
class ImageButton;
class QLabel;
class QLineEdit;
class QToolButton;

// One palette of the main window: its frame, the grid of sixteen boxes with their swatches, and
// at its right the index panel ("Index", "<", the index box, ">") above the panel's command
// pictures. The actual and the changed palette are one each.
class PalettePanel : public QGroupBox
{
    Q_OBJECT
public:
    // The back colour of a box whose code has bit 15 set, as a COLORREF (0x00BBGGRR).
    static constexpr quint32 invalidColorBack = 0xC0C0FF;

    // The object names of the frame and its controls.
    struct Names
    {
        QString frame, boxes, swatches, indexLabel, previous, index, next;
    };
    PalettePanel(const QString &title, const Names &names, QWidget *parent = nullptr);

    ColorGrid *grid = nullptr;
    QLabel *indexLabel = nullptr;
    QToolButton *previous = nullptr;
    QLineEdit *indexBox = nullptr;
    QToolButton *next = nullptr;

    // A command picture of the panel, at x, y in 1/1440 inch within the frame.
    ImageButton *addPicture(const QString &name, int x, int y);
    // A box shows its code: the text, white or the invalid colour behind it, and its swatch
    // (white unless the code is whole).
    void showCode(int box, const QString &code);
    void showIndex(int index);
};

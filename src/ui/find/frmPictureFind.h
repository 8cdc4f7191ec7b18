#pragma once
#include "toolkit/Form.h"
#include "rom/ColourSetSearch.h"

#include <QImage>

class PictureCanvas;
class QComboBox;
class QLabel;
class QListWidget;
class QPushButton;
class QScrollArea;
class QSpinBox;

// File > Find Palette from Picture: a picture (opened, or pasted with Ctrl+V) shown zoomed; the
// distinct colours of the rectangle dragged over it or of the pixels clicked, as GBA colours
// (each channel v >> 3) with ticks; "Find" lists the palettes of the ROM that hold the ticked
// colours in the results window.
class frmPictureFind : public Form
{
    Q_OBJECT
public:
    explicit frmPictureFind(FormRegistry &registry, QWidget *owner = nullptr);

    static frmPictureFind *Show(FormRegistry &registry, QWidget *owner);

    // The picture at path; false (said why) when it is none Qt can read.
    bool openPicture(const QString &path);
    void setPicture(const QImage &picture);
    // Ctrl+V: the picture on the clipboard; false (said why) when it holds none.
    bool pastePicture();
    // The search the ticks and options ask for.
    ColourSetSearch::Query query() const;

    QPushButton *cmdOpenPicture = nullptr;
    QLabel *lblZoom = nullptr;
    QSpinBox *spnZoom = nullptr;
    QScrollArea *scrPicture = nullptr;
    PictureCanvas *picCanvas = nullptr;
    QLabel *lblHint = nullptr;
    QListWidget *lstColours = nullptr;
    QLabel *lblMoreColours = nullptr;
    QLabel *lblTolerance = nullptr;
    QComboBox *cboTolerance = nullptr;
    QLabel *lblNeeded = nullptr;
    QSpinBox *spnNeeded = nullptr;
    QPushButton *cmdFind = nullptr;

    void cmdOpenPicture_Click();
    void cmdFind_Click();
    // The colours of the selection into the list, the most frequent 16 ticked.
    void fillColours();

    // The most colours a search takes.
    static constexpr int MaxTicked = ColourSetSearch::MaxColours;

private:
    int tickedCount() const;
    void ticksChanged();
    bool filling = false;
};

#pragma once
#include <array>
#include <optional>

#include "picker/ColorHandOff.h"

#include "toolkit/Form.h"

class ColorGrid;
class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class Swatch;

// The gradient maker: a run of 3 to 16 colours blending from a starting to an ending
// ColorCode, written into consecutive slots of the main window's changed palette.
class frmGradient : public Form
{
    Q_OBJECT
public:
    explicit frmGradient(FormRegistry &registry, QWidget *owner = nullptr);

    // Tools > Gradient-o-matic: loads the window when needed, owned by and centred on the
    // owner's window, and shows it or brings it forward.
    static frmGradient *Show(FormRegistry &registry, QWidget *owner);

    QLabel *Label1 = nullptr;  // "Starting Color"
    QLineEdit *txtStartingColor = nullptr;
    Swatch *lblStartingColor = nullptr;
    QLabel *Label2 = nullptr;  // "Ending Color"
    QLineEdit *txtEndingColor = nullptr;
    Swatch *lblEndingColor = nullptr;

    QGroupBox *Frame1 = nullptr;  // "Options"
    QLabel *Label3 = nullptr;     // "Colors number"
    QLineEdit *txtColorNumber = nullptr;
    QLabel *Label4 = nullptr;     // "Insert colors from"
    QLineEdit *txtFrom = nullptr;
    QLabel *Label5 = nullptr;     // "to"
    QLineEdit *txtTo = nullptr;
    QCheckBox *chkInsert = nullptr;

    QPushButton *cmdCreate = nullptr;
    QPushButton *cmdReset = nullptr;

    QGroupBox *Frame2 = nullptr;  // "Gradient colors"
    ColorGrid *gradientGrid = nullptr;
    std::array<QLineEdit *, 16> txtGradient{};
    std::array<Swatch *, 16> lblGradient{};

    QCheckBox *chkOpen = nullptr;
    QPushButton *cmdInsert = nullptr;
    QPushButton *cmdExit = nullptr;

    // The result boxes hold a gradient made by Create.
    bool gradientCreated = false;

    void txtStartingColor_Change();
    void txtEndingColor_Change();
    void lblStartingColor_DblClick();
    void lblEndingColor_DblClick();
    void txtColorNumber_Change();
    void txtColorNumber_LostFocus();
    void txtFrom_Change();
    void txtFrom_KeyUp();
    void chkInsert_Click();
    void cmdCreate_Click();
    void cmdReset_Click();
    void cmdInsert_Click();
    void cmdExit_Click();

    // The colour picker's answer to one of the two colours, kept until the window is next
    // activated; a later answer replaces it.
    void takeColorReply(const ColorReply &reply);
    const std::optional<ColorReply> &pendingColorReply() const { return colorReply; }

protected:
    // Takes the colour picker's waiting answer.
    void Form_Activate() override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    std::optional<ColorReply> colorReply;

    void buildControls();
    void connectHandlers();
    void Form_Load();
    void colorBoxChanged(QLineEdit *box, Swatch *swatch);
    void UpdateCreateButton();
    void InsertGradient();
    // Asks the colour picker for a new colour for one of the two code boxes.
    void requestColor(QLineEdit *box, Swatch *swatch, ColorRequest::Asker asker);
    // The colours number as a number, 0 when its box is empty.
    int colorCount() const;
};

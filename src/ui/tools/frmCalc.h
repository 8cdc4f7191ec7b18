#pragma once
#include "toolkit/Form.h"

class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

// The RGB/GBA converter: one colour at a time between RRGGBB and a ColorCode, in the chosen
// direction, with the result copied to the clipboard on request.
class frmCalc : public Form
{
    Q_OBJECT
public:
    explicit frmCalc(FormRegistry &registry, QWidget *owner = nullptr);

    // Tools > RGB/GBA Converter: loads the converter when needed, owned by the owner's window,
    // and shows it or brings it forward.
    static frmCalc *Show(FormRegistry &registry, QWidget *owner);

    QGroupBox *Frame1 = nullptr;
    QRadioButton *optRGB2GBA = nullptr;
    QRadioButton *optGBA2RGB = nullptr;
    QLabel *Label1 = nullptr;  // "RGB"
    QLabel *Label2 = nullptr;  // "GBA"
    QLineEdit *txtRGBColor = nullptr;
    QLineEdit *txtGBAColor = nullptr;
    QPushButton *cmdCalc = nullptr;
    QPushButton *cmdCopy = nullptr;

    void optRGB2GBA_Click();
    void optGBA2RGB_Click();
    void txtRGBColor_Change();
    void txtGBAColor_Change();
    void cmdCalc_Click();
    void cmdCopy_Click();

private:
    void Form_Load();
    // Calculate is available exactly when the input box holds a whole colour.
    void UpdateCalc(QLineEdit *input, int digits, bool takeFocus);
};

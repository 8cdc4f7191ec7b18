#pragma once
#include <array>

#include "toolkit/Form.h"

class QFrame;
class QKeyEvent;
class QLabel;
class QPushButton;

// The about box: banner, version and a one-line description; OK (or Esc) unloads it.
class frmAbout : public Form
{
    Q_OBJECT
public:
    explicit frmAbout(FormRegistry &registry, QWidget *owner = nullptr);

    QLabel *Image1 = nullptr;
    QLabel *Label5 = nullptr;
    QLabel *lblVersion = nullptr;
    QLabel *Label1 = nullptr;
    QLabel *lblDescription = nullptr;
    std::array<QFrame *, 4> Line1{};
    QPushButton *cmdOK = nullptr;

    void cmdOK_Click();

protected:
    void keyPressEvent(QKeyEvent *event) override;

private:
    void Form_Load();
};

// Help > About: shows the about box modally, owned by and centred on the owner's window.
frmAbout *ShowAboutBox(FormRegistry &registry, QWidget *owner);

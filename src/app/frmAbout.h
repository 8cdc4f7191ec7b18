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
// Puts a window that is about to be shown in the middle of its owner's window (of the screen
// without one), kept on the screen's available area.
void centreOnOwner(QWidget *window);
// Shows a modeless tool window owned by the owner's window: centred on it when it was not on
// the screen yet, brought forward and activated when it was.
void showOwnedWindow(Form *window, QWidget *owner, bool wasLoaded);

#pragma once
#include <QCursor>
#include <QObject>
#include <QPixmap>

#include <optional>

class frmColorPicker;
class QTimer;
class ScreenSampler;

// The picker's screen sampling: the eyedropper, which makes the pixel under the pointer the new
// colour, and the magnifier, which shows the screen around the pointer in the zoom box and keeps
// the last view in scr.bmp. Each works while a mouse button is held on its picture; meanwhile
// the pointer and the keys stay with the picker (HookKeyboard), so Alt+Tab, Tab and the Super
// keys switch nothing. Owned by the window; drives it through its public procedures.
class PickerSampling : public QObject
{
    Q_OBJECT
public:
    PickerSampling(frmColorPicker &window, ScreenSampler &sampler);
    ~PickerSampling() override;

    void imgEyedropper_MouseDown(Qt::MouseButton button);
    void imgEyedropper_MouseUp();
    void tmrScreenColor_Timer();
    void imgMagnifier_MouseDown(Qt::MouseButton button);
    void imgMagnifier_MouseUp();
    void Timer1_Timer();

    // The held-back keys: at most one hold; HookKeyboard first gives back any earlier one.
    void HookKeyboard();
    void UnhookKeyboard();

    enum class Tool { None, Eyedropper, Magnifier };
    Tool heldTool() const { return held_; }

    QTimer *tmrScreenColor = nullptr;  // 10 ms: eyedropper
    QTimer *Timer1 = nullptr;          // 10 ms: magnifier
    QCursor imgMouse1;                 // the sampling pointer
    QPixmap imgMouse2;                 // the eyedropper's picture, put back at the release
    QPixmap imgMouse3;                 // the magnifier's picture

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // Whether the screen can be read where the pointer is; says so once when it cannot.
    bool screenAvailable();
    void reportUnreadableScreen();
    // Ends a held tool as its release would (grab lost, window closed or hidden).
    void endHeldTool();
    // A tick of `tool`: the pointer, shown in the coordinates box; none when the tool is not
    // held, or has just ended because no button is held any more.
    std::optional<QPoint> tickPointer(Tool tool);
    // The tick's grab of the screen; a screen that cannot be read ends the held tool.
    QImage grabForTick(const QRect &area);

    frmColorPicker &window_;
    ScreenSampler &sampler_;
    Tool held_ = Tool::None;
    bool failureShown_ = false;
};

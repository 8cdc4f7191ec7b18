#pragma once
#include <QString>
#include <QWidget>

class FormRegistry;
class QMenuBar;
class QVBoxLayout;

// Base of every window: a free-text Tag, the Activate/QueryUnload/Unload events, a menu bar
// on demand and a client surface on which controls sit at their designed places.
class Form : public QWidget
{
    Q_OBJECT
public:
    explicit Form(FormRegistry &registry, QWidget *owner = nullptr);

    QString Tag;

    FormRegistry &registry() const { return registry_; }
    // The surface under the menu bar; designed positions are relative to it.
    QWidget *client() const { return client_; }
    QMenuBar *menuBar();
    // Fixes the client surface to a designed size in 1/1440 inch.
    void setClientSizeTwips(int width, int height);
    // Gives the window a new owner (nullptr: none) and keeps it a top-level window.
    void setOwner(QWidget *owner);

    // Runs Form_Activate as the toolkit would when the window becomes the active one.
    void activate() { Form_Activate(); }
    // The window is closing for good: its Unload handling has begun.
    bool isUnloading() const { return unloading_; }

signals:
    void unloaded();

protected:
    virtual void Form_Activate() {}
    // Set cancel to keep the window open.
    virtual void Form_QueryUnload(bool &cancel) { Q_UNUSED(cancel); }
    virtual void Form_Unload() {}

    void changeEvent(QEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    FormRegistry &registry_;
    QVBoxLayout *layout_ = nullptr;
    QWidget *client_ = nullptr;
    QMenuBar *menuBar_ = nullptr;
    bool unloading_ = false;
};

// Designed geometry is in 1/1440 inch: 15 units to a pixel.
inline int twips(int units) { return (units * 2 + 15) / 30; }
void placeTwips(QWidget *widget, int x, int y, int width, int height);
// Puts a window that is about to be shown in the middle of its owner's window (of the screen
// without one), kept on the screen's available area.
void centreOnOwner(QWidget *window);
// The same for a window whose size is already set and must stay.
void centreOnOwnerAsSized(QWidget *window);
// Shows a modeless tool window owned by the owner's window: centred on it when it was not on
// the screen yet (a window just made never is), brought forward and activated when it was.
// A window of a size of its own (keepSize) is centred at that size.
void showOwnedWindow(Form *window, QWidget *owner, bool keepSize = false);
// Esc closes the window, as closing it any other way does.
void closeOnEscape(QWidget *window);

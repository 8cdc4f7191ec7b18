#pragma once
#include <array>

#include "toolkit/Form.h"

class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QRadioButton;
class MainWindowDoor;

// The bookmark window: lists, loads, adds, renames, re-points and removes the bookmarks of the
// open game. A narrow View layout shows the list with Load and Refresh; the wide Editor layout
// adds the frames "Add Bookmark" and "Edit Bookmark" to the right of the list.
class frmBookmarks : public Form
{
    Q_OBJECT
public:
    explicit frmBookmarks(FormRegistry &registry, QWidget *owner = nullptr);

    // --- controls, by their designed names --------------------------------------------------
    QLabel *Label3 = nullptr;
    QPushButton *cmdSwitch = nullptr;
    QListWidget *lstBookmark = nullptr;
    QCheckBox *chkOpen = nullptr;
    QPushButton *cmdLoad = nullptr;
    QPushButton *cmdRefresh = nullptr;

    QGroupBox *Frame1 = nullptr;
    std::array<QRadioButton *, 2> optAddType{};
    QLineEdit *txtOtherOffset = nullptr;
    QLabel *Label1 = nullptr;
    QLineEdit *txtDescription = nullptr;
    QPushButton *cmdAdd = nullptr;

    QGroupBox *Frame2 = nullptr;
    QLabel *Label4 = nullptr;
    QLineEdit *txtBookmarkOffset = nullptr;
    QLabel *Label2 = nullptr;
    QLineEdit *txtBookmarkDescription = nullptr;
    QPushButton *cmdChange = nullptr;
    std::array<QRadioButton *, 2> optRemoveType{};
    QPushButton *cmdRemove = nullptr;

    // --- operations the other windows use (the main window, the bookmark search) ------------
    // Shows the window, owned by owner (nullptr: by none), in front, its list filled.
    void showWindow(QWidget *owner);
    // Fills the list with the open game's bookmarks.
    void LoadINI();
    // Selects the entry at row, when the list holds one there.
    void selectRow(int row);
    // "Add to Bookmarks": the Editor layout, "Actual Offset" showing the main window's offset,
    // the description box taking the typing (begun with "<C>" for a compressed palette).
    void beginAdd(bool compressed);
    // Selects the first entry that begins with the text, ignoring case; false when none does.
    bool findBookmark(const QString &text);
    // Selects the first entry of the list that begins with the text, ignoring case, and gives
    // the list the focus; false when none begins with it.
    bool FindItem(QListWidget *lst, const QString &strText);
    // True in the Editor layout (the switch button then offers "View").
    bool isEditorLayout() const;

    // --- handlers ---------------------------------------------------------------------------
    void cmdSwitch_Click();
    void cmdLoad_Click();
    void cmdRefresh_Click();
    void cmdAdd_Click();
    void cmdChange_Click();
    void cmdRemove_Click();
    void optAddType_Click(int Index);
    void txtDescription_Change();
    void txtOtherOffset_Change();
    void lstBookmark_Click();
    void lstBookmark_DblClick();
    void lstBookmark_MouseDown(Qt::MouseButton Button);

protected:
    void Form_Unload() override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void buildControls();
    void connectHandlers();
    void Form_Load();

    // The main window when it is loaded; nullptr otherwise.
    MainWindowDoor *mainWindow() const;
    QString mainOffsetText() const;
    QString bookmarkFile() const;
    QString gameCode() const;
    QStringList entries() const;
    // Puts the description into the list at its sorted position; returns the position.
    int insertSorted(const QString &description);
    void setEditCommands(bool enabled);
    // Tells the user that the bookmark file could not be written.
    void reportWriteFailure();
    // Checks a description before it becomes a key of the store; tells the user when it cannot.
    bool acceptDescription(const QString &description);
    // Checks an offset typed (or pasted) into an offset box; tells the user when it is not hex.
    bool acceptOffset(const QString &offset);
    void renameBookmark(int position, const QString &oldDescription, const QString &newDescription);
    void removeAll();
    void removeSelected();
};

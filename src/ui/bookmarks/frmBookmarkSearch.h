#pragma once
#include "toolkit/Form.h"

class QLineEdit;

// The bookmark search popup: finds an entry of the bookmark window's list by its beginning as
// the user types.
class frmBookmarkSearch : public Form
{
    Q_OBJECT
public:
    explicit frmBookmarkSearch(FormRegistry &registry, QWidget *owner = nullptr);

    // Opens the popup owned by the bookmark window and centred on it, or brings it forward.
    static frmBookmarkSearch *Show(FormRegistry &registry, QWidget *owner);

    QLineEdit *txtSearch = nullptr;

    void txtSearch_Change();

private:
    void Form_Load();
};

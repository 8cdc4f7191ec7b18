#pragma once
#include "toolkit/Form.h"
#include "rom/ColourSetSearch.h"
#include "rom/PaletteFind.h"

#include <QElapsedTimer>
#include <functional>
#include <memory>
#include <vector>

class QLabel;
class QProgressBar;
class QPushButton;
class QTableView;
class QTimer;
class FoundRowsModel;
class SearchTask;

// The palettes a listing search found: Find All (every place of the actual palette's leading
// colours) or the colour-set search (from the picture window). One row a palette: its offset,
// layout, the 16 colours read there and how many matched. A double-click or Enter on a row
// loads it in the main window as Load does; the list can be copied as text or saved as CSV. The
// rows stay until the next search replaces them. A search runs on a thread of its own: after
// 200 ms the window shows how far it has got and a Cancel that stops it at once.
class frmFindResults : public Form
{
    Q_OBJECT
public:
    explicit frmFindResults(FormRegistry &registry, QWidget *owner = nullptr);
    ~frmFindResults() override;

    // Loads the window when needed, owned by the owner's window, and shows it or brings it forward.
    static frmFindResults *Show(FormRegistry &registry, QWidget *owner);

    // Find All over the ROM at romPath: the grid's leading complete boxes, raw or compressed.
    void startFindAll(const QString &romPath, const PaletteRecord::PaletteCodes &grid, bool compressed);
    // The colour-set search over the ROM at romPath.
    void startColourSet(const QString &romPath, const ColourSetSearch::Query &query);
    // Any listing search: its rows replace the list when it ends; lookedFor is how many colours
    // it looks for (the "of" of the matched column).
    void startSearch(const QString &romPath, const QString &summary, std::function<PaletteFind::Outcome(PaletteFind::Sink &, PaletteFind::Progress &)> work,
                     bool ranked, int lookedFor);
    bool isSearching() const { return task != nullptr; }
    // Waits for the running search to end and shows its rows (tests).
    void waitForSearch();

    const std::vector<PaletteFind::Row> &rows() const;
    // Row k as copied: offset, layout, colours matched and the 16 codes.
    QString rowText(int k) const;

    QLabel *lblSummary = nullptr;
    QTableView *lstResults = nullptr;
    QLabel *lblProgress = nullptr;
    QProgressBar *prgSearch = nullptr;
    QPushButton *cmdCancel = nullptr;
    QPushButton *cmdLoad = nullptr;
    QPushButton *cmdCopy = nullptr;
    QPushButton *cmdSaveCsv = nullptr;

    void cmdCancel_Click();
    void cmdLoad_Click();
    void cmdCopy_Click();
    void cmdSaveCsv_Click();
    // Loads row k in the main window; false when nothing was loaded (said why).
    bool loadRow(int k);

    // How long a search runs before its progress shows, and how often the window looks.
    static constexpr int ProgressDelayMs = 200;
    static constexpr int PollMs = 40;

protected:
    void Form_Unload() override;

private:
    void poll();
    void finish();
    void updateCommands();
    QString csvText() const;

    FoundRowsModel *model = nullptr;
    std::unique_ptr<SearchTask> task;
    QTimer *tmrPoll = nullptr;
    QElapsedTimer running;
    QString searchedRom;
    QString searchSummary;
};

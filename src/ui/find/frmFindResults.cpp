/*
 * Runs a palette search in the background and lists what it finds in a table whose rows can be
 * loaded, copied or saved. The two specific start methods wrap their search in a function for
 * startSearch, which empties the list, creates a SearchTask and starts a timer. poll shows
 * progress while the task runs and calls finish once it is done; Cancel also ends in finish, after
 * asking the task to stop. A non-null task means a search is running, and the table stays empty
 * until finish fills it.
 */
#include "find/frmFindResults.h"

#include <QAbstractTableModel>
#include <QClipboard>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QProgressBar>
#include <QPushButton>
#include <QStyledItemDelegate>
#include <QTableView>
#include <QTimer>
#include <QVBoxLayout>

#include "color/GbaColor.h"
#include "editor/MainWindowDoor.h"
#include "find/SearchTask.h"
#include "io/SafeFile.h"
#include "rom/OffsetText.h"
#include "rom/PaletteSearch.h"
#include "toolkit/Dialogs.h"
#include "toolkit/FormRegistry.h"
#include "toolkit/KeyFilter.h"
#include "toolkit/Strings.h"
#include "toolkit/clsCommonDialog.h"

using PaletteFind::Layout;
using PaletteFind::Row;

namespace {

// The order is the order on screen. Columns comes last because it is the count: it sizes the
// header table and is what columnCount returns, so a new column goes before it.
enum Column { OffsetColumn, LayoutColumn, ColoursColumn, MatchedColumn, Columns };

constexpr int SwatchWidth = 14;
constexpr int SwatchHeight = 14;

QString layoutText(Layout layout)
{
    switch (layout) {
    case Layout::Raw: return Str(StringId::Find::Raw);
    case Layout::Lz77: return Str(StringId::Find::Lz77);
    case Layout::LiteralRecord: return Str(StringId::Find::LiteralRecord);
    }
    return QString();
}

// The layout in a CSV file: the same words in every language.
QString layoutWord(Layout layout)
{
    switch (layout) {
    case Layout::Raw: return QStringLiteral("raw");
    case Layout::Lz77: return QStringLiteral("lz77");
    case Layout::LiteralRecord: return QStringLiteral("literal");
    }
    return QString();
}

// Goes through the same colour code that the list shows as text, so a swatch and its code come
// from one value.
QColor swatchColour(quint16 colour)
{
    return ColorRefToColor(ColorCodeToColorRef(PaletteFind::CodeOf(colour)));
}

// The 16 colours of a row as swatches side by side.
class SwatchesDelegate : public QStyledItemDelegate
{
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        // The base class paints first, so that the cell's background and selection lie under the
        // swatches.
        QStyledItemDelegate::paint(painter, option, index);
        const QVariantList colours = index.data(Qt::UserRole).toList();
        const int top = option.rect.top() + (option.rect.height() - SwatchHeight) / 2;
        painter->save();
        painter->setPen(QColor(0x60, 0x60, 0x60));
        for (int c = 0; c < colours.size(); ++c) {
            // Swatches start 4 pixels in and repeat every 16 (14 wide, 2 apart): swatch 2 begins
            // 36 pixels from the cell's left edge.
            const QRect box(option.rect.left() + 4 + c * (SwatchWidth + 2), top, SwatchWidth, SwatchHeight);
            painter->fillRect(box, colours.at(c).value<QColor>());
            // An outline drawn with a 1-pixel pen reaches one pixel past its rectangle to the
            // right and below; the adjustment keeps it on the swatch.
            painter->drawRect(box.adjusted(0, 0, -1, -1));
        }
        painter->restore();
    }
    QSize sizeHint(const QStyleOptionViewItem &, const QModelIndex &) const override
    {
        // For 16 colours this is 8 + 16 * 16 = 264 pixels. The constructor sets the column to the
        // same width by the same sum, so a change here belongs there too.
        return QSize(8 + PaletteRecord::ColorCount * (SwatchWidth + 2), SwatchHeight + 6);
    }
};

} // namespace

// The rows as the list shows them; no widget per row, so a list of any length fills at once.
class FoundRowsModel : public QAbstractTableModel
{
public:
    using QAbstractTableModel::QAbstractTableModel;

    void setRows(std::vector<Row> found, int lookedFor)
    {
        // The reset must enclose the change of both rows and count, so that attached views drop
        // indexes and cached texts of the old rows.
        beginResetModel();
        rows = std::move(found);
        of = lookedFor;
        endResetModel();
    }
    // The table is flat: a valid parent is a cell, and cells have no children.
    int rowCount(const QModelIndex &parent = {}) const override { return parent.isValid() ? 0 : int(rows.size()); }
    int columnCount(const QModelIndex &parent = {}) const override { return parent.isValid() ? 0 : Columns; }
    QVariant data(const QModelIndex &index, int role) const override
    {
        if (!index.isValid() || index.row() >= int(rows.size()))
            return {};
        const Row &row = rows[size_t(index.row())];
        if (role == Qt::DisplayRole) {
            switch (index.column()) {
            case OffsetColumn: return OffsetText::FromValue(row.offset);
            case LayoutColumn: return layoutText(row.layout);
            case MatchedColumn: return matchedText(row);
            default: return {};
            }
        }
        // The colours travel to SwatchesDelegate under UserRole, since the column has no display
        // text. Only the colours present in the row are passed, so a shorter row draws fewer
        // swatches.
        if (role == Qt::UserRole && index.column() == ColoursColumn) {
            QVariantList colours;
            for (int c = 0; c < row.present; ++c)
                colours << swatchColour(row.colours[c]);
            return colours;
        }
        // A first code that is empty means no tooltip at all, even if later ones are filled.
        if (role == Qt::ToolTipRole && index.column() == ColoursColumn)
            return PaletteFind::CodesOf(row)[0].isEmpty() ? QString() : codesText(row);
        if (role == Qt::TextAlignmentRole && index.column() != LayoutColumn)
            return int(Qt::AlignCenter);
        return {};
    }
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override
    {
        if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
            return {};
        // Indexed by Column, so the entries must keep the order of that enum.
        static const int ids[Columns] = {StringId::Find::Offset, StringId::Find::Layout, StringId::Find::Colours,
                                         StringId::Find::Matched};
        return Str(ids[section]);
    }
    // With 3 colours matched out of 5 looked for, the cell reads 3/5.
    QString matchedText(const Row &row) const { return QStringLiteral("%1/%2").arg(row.matched).arg(of); }
    static QString codesText(const Row &row)
    {
        QStringList codes;
        for (const QString &code : PaletteFind::CodesOf(row)) {
            // Empty codes are dropped here for reading; csvText keeps them, because there the
            // position of a field carries its meaning.
            if (!code.isEmpty())
                codes << code;
        }
        return codes.join(u' ');
    }

    std::vector<Row> rows;
    int of = 0;
};

frmFindResults::frmFindResults(FormRegistry &registry, QWidget *owner) : Form(registry, owner)
{
    setObjectName(QStringLiteral("frmFindResults"));
    setWindowFlags(Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setWindowTitle(Str(StringId::Find::ResultsCaption));
    closeOnEscape(this);
    QWidget *surface = client();
    auto *layout = new QVBoxLayout(surface);

    lblSummary = new QLabel(surface);
    lblSummary->setObjectName(QStringLiteral("lblSummary"));
    lblSummary->setWordWrap(true);
    layout->addWidget(lblSummary);

    model = new FoundRowsModel(this);
    lstResults = new QTableView(surface);
    lstResults->setObjectName(QStringLiteral("lstResults"));
    lstResults->setModel(model);
    lstResults->setItemDelegateForColumn(ColoursColumn, new SwatchesDelegate(lstResults));
    lstResults->setSelectionBehavior(QAbstractItemView::SelectRows);
    lstResults->setSelectionMode(QAbstractItemView::SingleSelection);
    lstResults->setEditTriggers(QAbstractItemView::NoEditTriggers);
    lstResults->verticalHeader()->hide();
    lstResults->verticalHeader()->setDefaultSectionSize(SwatchHeight + 8);
    lstResults->horizontalHeader()->setSectionResizeMode(ColoursColumn, QHeaderView::Fixed);
    lstResults->setColumnWidth(OffsetColumn, 90);
    lstResults->setColumnWidth(LayoutColumn, 110);
    lstResults->setColumnWidth(ColoursColumn, 8 + PaletteRecord::ColorCount * (SwatchWidth + 2));
    lstResults->setColumnWidth(MatchedColumn, 80);
    // Wide enough for the four columns above plus 24 pixels to spare; a changed column width has
    // to be changed in this sum as well.
    lstResults->setMinimumSize(90 + 110 + 8 + PaletteRecord::ColorCount * (SwatchWidth + 2) + 80 + 24, 300);
    layout->addWidget(lstResults, 1);

    auto *progressRow = new QHBoxLayout;
    lblProgress = new QLabel(surface);
    lblProgress->setObjectName(QStringLiteral("lblProgress"));
    prgSearch = new QProgressBar(surface);
    prgSearch->setObjectName(QStringLiteral("prgSearch"));
    // Progress is shown in thousandths, which poll works out, so the size of the ROM never has to
    // fit the bar's int range.
    prgSearch->setRange(0, 1000);
    prgSearch->setTextVisible(false);
    cmdCancel = new QPushButton(Str(StringId::Find::Cancel), surface);
    cmdCancel->setObjectName(QStringLiteral("cmdCancel"));
    progressRow->addWidget(lblProgress);
    progressRow->addWidget(prgSearch, 1);
    progressRow->addWidget(cmdCancel);
    layout->addLayout(progressRow);
    // Hidden until poll finds that the search has outlasted ProgressDelayMs, so a quick search
    // never flashes them.
    for (QWidget *part : {static_cast<QWidget *>(lblProgress), static_cast<QWidget *>(prgSearch), static_cast<QWidget *>(cmdCancel)})
        part->hide();

    auto *buttons = new QHBoxLayout;
    cmdLoad = new QPushButton(Str(StringId::Find::Load), surface);
    cmdLoad->setObjectName(QStringLiteral("cmdLoad"));
    cmdCopy = new QPushButton(Str(StringId::Find::Copy), surface);
    cmdCopy->setObjectName(QStringLiteral("cmdCopy"));
    cmdSaveCsv = new QPushButton(Str(StringId::Find::SaveCsv), surface);
    cmdSaveCsv->setObjectName(QStringLiteral("cmdSaveCsv"));
    buttons->addWidget(cmdLoad);
    buttons->addStretch(1);
    buttons->addWidget(cmdCopy);
    buttons->addWidget(cmdSaveCsv);
    layout->addLayout(buttons);

    tmrPoll = new QTimer(this);
    tmrPoll->setObjectName(QStringLiteral("tmrPoll"));
    tmrPoll->setInterval(PollMs);
    connect(tmrPoll, &QTimer::timeout, this, &frmFindResults::poll);
    connect(cmdCancel, &QPushButton::clicked, this, &frmFindResults::cmdCancel_Click);
    connect(cmdLoad, &QPushButton::clicked, this, &frmFindResults::cmdLoad_Click);
    connect(cmdCopy, &QPushButton::clicked, this, &frmFindResults::cmdCopy_Click);
    connect(cmdSaveCsv, &QPushButton::clicked, this, &frmFindResults::cmdSaveCsv_Click);
    connect(lstResults, &QTableView::doubleClicked, this, [this](const QModelIndex &index) { loadRow(index.row()); });
    // Must come after setModel, which gives the view a new selection model; a connection to an
    // earlier one would miss the row changes.
    connect(lstResults->selectionModel(), &QItemSelectionModel::currentRowChanged, this, &frmFindResults::updateCommands);
    new EnterFilter(lstResults, [this] { cmdLoad_Click(); });
    updateCommands();
}

// Defined here because the header only declares SearchTask, and destroying the unique_ptr needs
// the full type.
frmFindResults::~frmFindResults() = default;

frmFindResults *frmFindResults::Show(FormRegistry &registry, QWidget *owner)
{
    frmFindResults *window = registry.form<frmFindResults>();
    showOwnedWindow(window, owner);
    return window;
}

// Destroying the task cancels it and joins its thread, so this can block for a moment. A timer
// tick that still arrives finds no task and returns.
void frmFindResults::Form_Unload()
{
    // The search stops with the window.
    task.reset();
}

const std::vector<Row> &frmFindResults::rows() const { return model->rows; }

void frmFindResults::startFindAll(const QString &romPath, const PaletteRecord::PaletteCodes &grid, bool compressed)
{
    // The pattern holds two bytes for a colour, so 8 bytes mean 4 leading boxes. The number serves
    // both the summary and the matched column.
    const int boxes = int(PaletteSearch::RawSearchPattern(grid).size() / 2);
    const QString summary = Str(StringId::Find::FindAllSummary)
                                .arg(boxes)
                                .arg(Str(compressed ? StringId::Find::Lz77 : StringId::Find::Raw));
    // The function runs on the worker thread after this method has returned, so it holds copies of
    // the path and the grid and opens its own source on the file.
    startSearch(romPath, summary,
                [romPath, grid, compressed](PaletteFind::Sink &sink, PaletteFind::Progress &progress) {
                    return PaletteFind::FindAll(RomStream::FileSource(romPath), grid, compressed, sink, &progress);
                },
                false, boxes);
}

void frmFindResults::startColourSet(const QString &romPath, const ColourSetSearch::Query &query)
{
    // Indexed by tolerance, 0 to 2, in the order the picture window offers them; the clamp below
    // keeps any other value inside the table.
    static const int tolerances[] = {StringId::Find::Exact, StringId::Find::WithinOne, StringId::Find::WithinTwo};
    // Distinct colours are counted, so a colour given twice in the query does not raise the number
    // looked for.
    const int count = int(ColourSetSearch::DistinctColours(query).size());
    const QString summary = Str(StringId::Find::SetSummary)
                                .arg(ColourSetSearch::RequiredCount(query))
                                .arg(count)
                                .arg(Str(tolerances[std::clamp(query.tolerance, 0, 2)]));
    startSearch(romPath, summary,
                [romPath, query](PaletteFind::Sink &sink, PaletteFind::Progress &progress) {
                    return ColourSetSearch::Search(RomStream::FileSource(romPath), query, sink, &progress);
                },
                true, count);
}

void frmFindResults::startSearch(const QString &romPath, const QString &summary,
                                 std::function<PaletteFind::Outcome(PaletteFind::Sink &, PaletteFind::Progress &)> work,
                                 bool ranked, int lookedFor)
{
    // A new search replaces the rows of the last, and one still running stops.
    task = std::make_unique<SearchTask>(std::move(work), ranked);
    // Kept for loadRow: the rows belong to this file even if the main window has another ROM open
    // by the time one is loaded.
    searchedRom = romPath;
    searchSummary = summary;
    // Empties the list at once and records the new count, which finish hands back unchanged along
    // with the rows.
    model->setRows({}, lookedFor);
    lblSummary->setText(summary + QStringLiteral(" \u2014 ") + Str(StringId::Find::Searching));
    // Starts the clock that poll compares with ProgressDelayMs; each search gets its own delay.
    running.start();
    tmrPoll->start();
    updateCommands();
}

void frmFindResults::poll()
{
    // The task can be gone while the timer still runs, for example after the window was unloaded.
    if (!task)
        return;
    if (task->done()) {
        finish();
        return;
    }
    if (running.elapsed() < ProgressDelayMs)
        return;
    // A total still at 0 would divide by zero, and a scanned count above the total would push the
    // bar past its end; these two lines bound both.
    const qint64 total = std::max<qint64>(task->total(), 1);
    const qint64 scanned = std::min(task->scanned(), total);
    // The product is taken in 64 bits: 8 of 32 MiB gives 8388608 * 1000 / 33554432 = 250, while
    // the product alone would overflow an int.
    prgSearch->setValue(int(scanned * 1000 / total));
    lblProgress->setText(Str(StringId::Find::Scanned)
                             .arg(double(scanned) / (1024 * 1024), 0, 'f', 1)
                             .arg(double(total) / (1024 * 1024), 0, 'f', 1));
    for (QWidget *part : {static_cast<QWidget *>(lblProgress), static_cast<QWidget *>(prgSearch), static_cast<QWidget *>(cmdCancel)})
        part->show();
}

void frmFindResults::finish()
{
    tmrPoll->stop();
    // Moving the task out first makes isSearching() false and lets updateCommands enable the
    // buttons below. It also keeps a later poll or Cancel from finishing the same search twice.
    std::unique_ptr<SearchTask> ended = std::move(task);
    // Taking the rows waits for the thread, which a cancelled search leaves within a chunk.
    model->setRows(ended->takeRows(), model->of);
    // Read only after takeRows has joined the thread. On the way from Cancel the worker may still
    // be running when finish begins, and its result is not complete until then.
    const PaletteFind::Outcome outcome = ended->outcome();
    for (QWidget *part : {static_cast<QWidget *>(lblProgress), static_cast<QWidget *>(prgSearch), static_cast<QWidget *>(cmdCancel)})
        part->hide();
    const int count = int(model->rows.size());
    lblSummary->setText(searchSummary + QStringLiteral(" \u2014 ")
                        + Str(outcome.cancelled ? StringId::Find::Cancelled : StringId::Find::Found).arg(count));
    // Selecting the first row also makes it the current one, which cmdLoad needs to be enabled.
    if (count > 0)
        lstResults->selectRow(0);
    updateCommands();
    // The warning comes last, when the list, summary and buttons already show the final state.
    // Rows found before a failed read stay in the list.
    if (!outcome.ok)
        registry().dialogs().warning(this, Str(StringId::Find::CannotReadRom).arg(outcome.error));
}

void frmFindResults::waitForSearch()
{
    // Goes straight to finish without cancelling, so the join inside takeRows lets the search run
    // to its end.
    if (task)
        finish();
}

void frmFindResults::cmdCancel_Click()
{
    if (!task)
        return;
    // Has to precede finish, whose join would otherwise wait for the whole search.
    task->cancel();
    // The search stops within a chunk: its rows so far are shown at once.
    finish();
}

void frmFindResults::updateCommands()
{
    // Load needs a current row as well; copying and saving work on the whole list and only need it
    // not to be empty.
    const bool any = !model->rows.empty() && !task;
    cmdLoad->setEnabled(any && lstResults->currentIndex().isValid());
    cmdCopy->setEnabled(any);
    cmdSaveCsv->setEnabled(any);
}

bool frmFindResults::loadRow(int k)
{
    // The check also covers -1, the row of an invalid index, so Enter or Load with no current row
    // does nothing.
    if (k < 0 || k >= int(model->rows.size()))
        return false;
    MainWindowDoor *door = MainWindowDoor::find(registry());
    if (!door)
        return false;
    const Row &row = model->rows[size_t(k)];
    // The last argument is true for both Lz77 and LiteralRecord; only Raw rows are loaded as plain
    // data. A refusal is reported with the path of the ROM that was searched.
    if (!door->loadFoundPalette(searchedRom, row.offset, row.layout != Layout::Raw)) {
        registry().dialogs().warning(this, Str(StringId::Find::OtherRom).arg(QDir::toNativeSeparators(searchedRom)));
        return false;
    }
    return true;
}

void frmFindResults::cmdLoad_Click() { loadRow(lstResults->currentIndex().row()); }

QString frmFindResults::rowText(int k) const
{
    // k must be a valid row: the range is not checked here as it is in loadRow.
    const Row &row = model->rows[size_t(k)];
    return OffsetText::FromValue(row.offset) + u' ' + layoutText(row.layout) + u' ' + model->matchedText(row) + u' '
           + FoundRowsModel::codesText(row);
}

void frmFindResults::cmdCopy_Click()
{
    QStringList lines;
    for (int k = 0; k < int(model->rows.size()); ++k)
        lines << rowText(k);
    // The last line ends with a line break too, as in the CSV, so text pasted after it starts on a
    // line of its own.
    QGuiApplication::clipboard()->setText(lines.join(u'\n') + u'\n');
}

QString frmFindResults::csvText() const
{
    QStringList lines;
    // Five fixed fields, then one for each colour position, counted from colour0. The fields built
    // for each row below must keep this order.
    QStringList header{QStringLiteral("offset"), QStringLiteral("layout"), QStringLiteral("matched"),
                       QStringLiteral("looked_for"), QStringLiteral("other_colours")};
    for (int c = 0; c < PaletteRecord::ColorCount; ++c)
        header << QStringLiteral("colour%1").arg(c);
    lines << header.join(u',');
    for (const Row &row : model->rows) {
        // The layout uses layoutWord and the header fixed words, so a saved file reads the same
        // whatever language the window is in.
        QStringList fields{OffsetText::FromValue(row.offset), layoutWord(row.layout), QString::number(row.matched),
                           QString::number(model->of), QString::number(row.extra)};
        // Empty codes are kept as empty fields, so that later colours stay under their own
        // heading.
        for (const QString &code : PaletteFind::CodesOf(row))
            fields << code;
        lines << fields.join(u',');
    }
    return lines.join(u'\n') + u'\n';
}

void frmFindResults::cmdSaveCsv_Click()
{
    clsCommonDialog dialog(*registry().context().chooser);
    QString title = Str(StringId::Find::SaveCsv);
    // The title reuses the button's caption, whose dots only say that a dialog follows.
    title.remove(QStringLiteral("..."));
    const QString path = dialog.ShowSave(this, title, QStringLiteral("palettes.csv"), QString(),
                                         Str(StringId::Find::CsvFilter) + QStringLiteral("|*.csv|"), clsCommonDialog::saveFlags);
    // An empty path means no file was chosen, which ends the command without a message.
    if (path.isEmpty())
        return;
    const SafeFile::Result written = SafeFile::write(path, csvText().toUtf8());
    if (!written.ok())
        registry().dialogs().warning(this, Str(StringId::Find::CannotWriteList).arg(QDir::toNativeSeparators(path), written.error));
}

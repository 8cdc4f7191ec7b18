#pragma once
#include "rom/ColourSetSearch.h"
#include "rom/PaletteFind.h"

#include <QString>
#include <atomic>
#include <functional>
#include <memory>
#include <thread>
#include <vector>

// A listing search on a thread of its own, so that the window that started it keeps answering:
// the window polls progress() and done(), and takes the rows once done.
class SearchTask
{
public:
    // The search to run: it fills the sink and watches the progress.
    using Work = std::function<PaletteFind::Outcome(PaletteFind::Sink &, PaletteFind::Progress &)>;
    // ranked: the rows come out ranked (colour-set search); otherwise in offset order.
    SearchTask(Work work, bool ranked);
    // Stops the search and waits for its thread.
    ~SearchTask();
    SearchTask(const SearchTask &) = delete;
    SearchTask &operator=(const SearchTask &) = delete;

    bool done() const { return finished.load(); }
    // Asks the search to stop before its next chunk; it stops within a chunk's time.
    void cancel() { progress.cancel = true; }
    qint64 scanned() const { return progress.scanned.load(); }
    qint64 total() const { return progress.total.load(); }
    // Once done: how it went, and the rows.
    const PaletteFind::Outcome &outcome() const { return result; }
    std::vector<PaletteFind::Row> takeRows();

private:
    PaletteFind::Progress progress;
    PaletteFind::RowList list;
    ColourSetSearch::RankedRows ranked;
    bool rankRows = false;
    PaletteFind::Outcome result;
    std::atomic<bool> finished{false};
    std::thread worker;
};

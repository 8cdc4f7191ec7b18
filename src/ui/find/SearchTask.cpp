/*
 * Runs a search on a worker thread that fills one of two sinks; the thread is joined before rows
 * are taken or members destroyed.
 */
#include "find/SearchTask.h"

SearchTask::SearchTask(Work work, bool rankRows)
    : rankRows(rankRows)
{
    worker = std::thread([this, work = std::move(work)] {
        PaletteFind::Sink &sink = this->rankRows ? static_cast<PaletteFind::Sink &>(ranked) : list;
        result = work(sink, progress);
        if (this->rankRows)
            ranked.ranked();
        // Set last, so done() means the result is stored.
        finished = true;
    });
}

SearchTask::~SearchTask()
{
    cancel();
    if (worker.joinable())
        worker.join();
}

std::vector<PaletteFind::Row> SearchTask::takeRows()
{
    if (worker.joinable())
        worker.join();
    if (!rankRows)
        return std::move(list.rows);
    return ranked.ranked();
}

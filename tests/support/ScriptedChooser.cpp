/*
 * Records the request, then hands out the oldest queued answer.
 */
#include "support/ScriptedChooser.h"

FileAnswer ScriptedChooser::choose(const FileRequest &request)
{
    requests.append(request);
    return answers.isEmpty() ? FileAnswer{} : answers.takeFirst();
}

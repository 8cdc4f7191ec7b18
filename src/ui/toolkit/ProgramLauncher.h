#pragma once
#include <QString>

// Starts another program without waiting; tests record the calls instead.
class ProgramLauncher
{
public:
    virtual ~ProgramLauncher() = default;
    // Opens a text file in the system's text editor; the path travels as one argument.
    virtual bool openTextFile(const QString &path) = 0;
    // Whether this desktop has anything to open a text file with; where it has not, the
    // program shows the file in a window of its own instead.
    virtual bool canOpenTextFiles() const { return true; }
};

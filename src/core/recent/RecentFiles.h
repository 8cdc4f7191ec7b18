#pragma once
#include <QString>
#include <QStringList>
#include <utility>

// The ROMs opened last, newest first, and the folder last used for each kind of file, kept in
// a small text file beside the bookmarks. Reading never fails loudly: a missing or damaged
// file is an empty list, and a file that cannot be read is never written over.
class RecentFiles
{
public:
    enum class Kind { Rom, Palette };
    static constexpr int MaxRoms = 8;
    // The file's name in the program's data folder.
    static QString fileName();

    explicit RecentFiles(QString filePath) : path_(std::move(filePath)) {}

    // Replaces what is held by the file's contents; false (and an empty list) when it cannot
    // be read. A file that does not exist yet reads as empty.
    bool load();
    // Writes the whole file through a temporary one; false when that fails, the old file kept.
    // After a load that failed the file is read again first: what was added since goes on top
    // of what it holds, and while it still cannot be read nothing is written.
    bool save();

    QStringList roms() const { return roms_; }
    // Puts a ROM at the top, removing an older entry for the same file and the oldest beyond
    // MaxRoms, and remembers its folder as the folder for ROMs.
    void addRom(const QString &path);
    QString folder(Kind kind) const { return kind == Kind::Rom ? romFolder_ : paletteFolder_; }
    // Remembers the folder of a file chosen in a dialog of that kind.
    void setFolderOf(Kind kind, const QString &filePath);

    QString filePath() const { return path_; }

private:
    QString path_;
    QStringList roms_;
    QString romFolder_;
    QString paletteFolder_;
    bool unread_ = false; // the file exists but could not be read
};

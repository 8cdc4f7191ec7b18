#include <QCoreApplication>

#include <cstdio>
#include <memory>

#if defined(__GLIBC__)
#include <malloc.h>
#endif
#include <unistd.h>

#include "cli/CliCommands.h"

namespace {

// The sanitizers check for leaks and flush their reports when the process exits normally.
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
constexpr bool FastExit = false;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer)
constexpr bool FastExit = false;
#else
constexpr bool FastExit = true;
#endif
#else
constexpr bool FastExit = true;
#endif

// The allocator for a short process whose searches run a few threads once: they share the one
// arena (a thread's own costs a 64 MiB reservation, trimmed, on its first allocation), and the
// pieces' buffers (a chunk and a few bytes more) get pages of their own, so where a chunk starts
// within a page does not depend on what was allocated before: a read into a chunk a few bytes
// past a page's start takes several times as long.
void tuneAllocator()
{
#if defined(__GLIBC__)
    mallopt(M_ARENA_MAX, 1);
    mallopt(M_MMAP_THRESHOLD, int(Cli::SearchChunk));
#endif
}

} // namespace

int main(int argc, char *argv[])
{
    tuneAllocator();
    // The same name as the window's, so both find the same per-user data folder.
    QCoreApplication::setApplicationName(QStringLiteral("Zixara"));
    QStringList words;
    for (int i = 1; i < argc; ++i)
        words.append(QString::fromLocal8Bit(argv[i]));
    int code = 0;
    {
        // Only the bookmark file's folder needs the application object (it asks for the
        // program's directory); everything else runs without it, so a search starts sooner.
        // The string table is read at the first message.
        std::unique_ptr<QCoreApplication> app;
        if (!words.isEmpty() && words.first() == QLatin1String("bookmarks"))
            app = std::make_unique<QCoreApplication>(argc, argv);
        code = Cli::run(words);
    }
    // Every file the subcommand wrote is closed by now and its output goes through stdio: once
    // that is flushed, nothing is left for the library's exit handlers and global destructors.
    std::fflush(stdout);
    std::fflush(stderr);
    if (FastExit)
        _exit(code);
    return code;
}

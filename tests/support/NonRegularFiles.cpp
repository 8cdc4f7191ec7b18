/*
 * Creates a named pipe or a Unix socket file through system calls and gives an empty string on
 * failure.
 */
#include "support/NonRegularFiles.h"

#include <QFile>

#include <cstring>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

namespace NonRegularFiles {

QString makeFifo(const QString &path)
{
    return ::mkfifo(QFile::encodeName(path).constData(), 0644) == 0 ? path : QString();
}

QString makeSocket(const QString &path)
{
    const QByteArray name = QFile::encodeName(path);
    sockaddr_un address{};
    // The name needs room for a closing zero, which the zeroed struct supplies.
    if (name.size() >= qsizetype(sizeof(address.sun_path)))
        return QString();
    address.sun_family = AF_UNIX;
    std::memcpy(address.sun_path, name.constData(), size_t(name.size()));
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    if (fd < 0)
        return QString();
    // bind creates the file, and closing the descriptor leaves it there.
    const bool bound = ::bind(fd, reinterpret_cast<sockaddr *>(&address), sizeof(address)) == 0;
    ::close(fd);
    return bound ? path : QString();
}

} // namespace NonRegularFiles

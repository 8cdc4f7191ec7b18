#pragma once
#include <QByteArray>
#include <QtGlobal>

// The PNG container shared by the indexed PNG reader and writer.
namespace PngChunks {

constexpr int ColourTypeIndexed = 3;

const QByteArray &signature();
quint32 crc32(const QByteArray &bytes);
QByteArray bigEndian(quint32 value);
// A chunk: its length, type, data and the check sum over type and data.
QByteArray chunk(const char *type, const QByteArray &data);

} // namespace PngChunks

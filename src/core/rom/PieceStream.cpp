/*
 * Cuts a range of places into consecutive pieces and later empties their rows into one sink, piece
 * by piece in vector order.
 */
#include "rom/PieceStream.h"

namespace PieceStream {

std::vector<Piece> ShareOut(qint64 size, const RomStream::Options &options)
{
    std::vector<Piece> pieces;
    if (size <= 0)
        return pieces;
    // At least 2, so the division below never meets zero.
    const qint64 minimum = std::max<qint64>(options.minimumPiece, 2);
    const int count = int(std::clamp<qint64>(size / minimum, 1, std::max(options.maximumPieces, 1)));
    // Even piece sizes: the raw candidates of the colour-set search are the even offsets.
    const qint64 pieceSize = ((size + count - 1) / count + 1) / 2 * 2;
    for (qint64 at = 0; at < size; at += pieceSize) {
        Piece piece;
        piece.first = at;
        piece.last = std::min(size - 1, at + pieceSize - 1);
        pieces.push_back(std::move(piece));
    }
    return pieces;
}

PaletteFind::Outcome Deliver(std::vector<Piece> &pieces, PaletteFind::Sink &sink, const PaletteFind::Progress *progress)
{
    PaletteFind::Outcome outcome;
    for (Piece &piece : pieces) {
        // The first error is kept; rows of failed and later pieces are still delivered.
        if (!piece.ok && outcome.ok && !piece.error.isEmpty()) {
            outcome.ok = false;
            outcome.error = piece.error;
        }
        if (!piece.rows.empty())
            sink.takeAll(std::move(piece.rows));
        std::vector<PaletteFind::Row>().swap(piece.rows);
    }
    outcome.cancelled = progress && progress->cancel.load();
    return outcome;
}

} // namespace PieceStream

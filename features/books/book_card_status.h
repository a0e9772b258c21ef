#pragma once

// What the book card's status area shows for the pack's state: the installed row once the
// pack is on the device and no download runs (a failed update leaves it so), the progress of
// a running download (full while it installs), else the offer with its failure and size.

#include "data/book_pack/book_pack_state.h"

#include <QtCore/QString>

namespace sq {

struct BookCardStatus
{
    enum class Kind { Installed, Offer, Downloading };

    Kind kind = Kind::Offer;
    // The installed or the offer row's text; the downloading row's "يُنزَّل… N٪".
    QString text;
    // The offer's button: "تنزيل", "إعادة" after a failure.
    QString button;
    // The progress bar, 0..1.
    double fraction = 0;

    static BookCardStatus of(const BookPackState& state, qint64 bytes);
    // The download's share shown in the bars: the transfer's part stretched to the whole,
    // full while the pack is checked and unpacked.
    static double shownFraction(double progress);
};

} // namespace sq

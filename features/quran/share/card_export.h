#pragma once

// A styled card turned into a file's bytes: its background decoded (a catalogue picture from
// the asset bundle, or the user's own photo), the card rendered at twice its size and encoded
// (PNG on the paper ground, JPEG on a photo).

#include "packages/mushaf_share/card_image.h"
#include "packages/mushaf_share/card_options.h"
#include "packages/mushaf_share/card_subject.h"
#include "packages/mushaf_share/inks.h"

#include <QtCore/QFuture>
#include <QtCore/QString>
#include <QtGui/QImage>

#include <optional>

namespace sq {

// A null image for no id, an unknown one, or a photo of the user's that is gone, not a regular
// file, past 64 MiB or undecodable (see decodeImageFileWithin); a catalogue picture that cannot
// be read or decoded fails.
QFuture<QImage> decodeShareBackground(std::optional<QString> backgroundId);

// The card's bytes; fails with the background's failure or CardEncodeError.
QFuture<EncodedCard> renderCardImage(MushafCardOptions options, MushafInks inks, MushafCardSubjectPtr subject);

// The card as a one-page PDF of half its pixel size in points (540 × 540 for a square), its
// JPEG embedded unchanged or its PNG packed; fails as renderCardImage or MushafPdfError.
QFuture<QByteArray> renderCardPdf(MushafCardOptions options, MushafInks inks, MushafCardSubjectPtr subject);

} // namespace sq

#pragma once

// One ayah card painted at its logical size (1080 wide) on any painter: the ground (a photo
// under a veil, or the palette's paper), the surah header, the ayah (card_ink.h), the app's
// mark and the caption. The export renders it at twice that size; the studio's preview paints
// it scaled to the view.

#include "packages/mushaf_share/card_ink.h"
#include "packages/mushaf_share/card_options.h"
#include "packages/mushaf_share/card_subject.h"
#include "packages/mushaf_share/inks.h"

#include <QtCore/QFuture>
#include <QtCore/QRectF>
#include <QtCore/QSizeF>
#include <QtGui/QColor>
#include <QtGui/QImage>

#include <optional>

class QPainter;

namespace sq {

struct CardColours
{
    bool darkInk = false;
    QColor ink;
    QColor accent;
    std::optional<QColor> halo; // photo ground only
    std::optional<QColor> veil; // photo ground only
};

// The ground is a photo when `photo`. Its luminance is the options' own, else the catalogue
// entry's, else unknown (not dark ink).
CardColours cardColours(const MushafCardOptions& options, const MushafInks& inks, bool photo);

struct CardLayout
{
    std::optional<QRectF> headerBox;
    QRectF textArea;
    double markBottom = 0;    // meaningful with showMark
    double captionBottom = 0; // meaningful with showCaption
};

// With c = 0.1 W: the header 0.88 W wide at 0.8 c (at most 0.2 H high), the text between c and
// W − c from the header's foot + 0.5 c (else c) down to H − 0.7 c, less c for the caption and
// 0.075 W for the mark; the mark's foot at H − 0.7 c, the caption's above it by 0.068 W.
CardLayout cardLayout(const MushafCardOptions& options, const MushafCardSubject& subject, QSizeF size);

// Paints the card at the logical size, from (0, 0). A null background is the paper ground.
void paintMushafCard(QPainter& painter, const QImage& background, const MushafCardOptions& options,
                     const MushafInks& inks, QSizeF size, const MushafCardSubject& subject);

// The card at twice its logical size (2160 × 2160, 2700 or 3840), opaque, on the one-shot
// thread "card render" (its text's font caches end with it; a thread in test mode too, so the
// progress overlay is seen while it runs). Needs the interface thread's event loop.
QFuture<QImage> renderMushafCard(QImage background, MushafCardOptions options, MushafInks inks,
                                 MushafCardSubjectPtr subject);
// The same on the calling thread.
QImage renderMushafCardNow(const QImage& background, const MushafCardOptions& options, const MushafInks& inks,
                           const MushafCardSubject& subject);

} // namespace sq

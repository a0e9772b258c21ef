#pragma once

// Stand-ins for what sharing an ayah range reaches in the sharing room, not built yet, each
// shaped as the real one will be and replaced by it: the passage picture's subject
// (MushafExportService.passageSubject, which fails until page export exists) and the card
// share (shareAyahCard: records what it was given).

#include "core/theme/mushaf_palette.h"

#include <QtCore/QFuture>
#include <QtCore/QList>
#include <QtCore/QRectF>
#include <QtCore/QString>

#include <optional>

namespace sq {

// What a passage card draws: the passage and its caption.
struct PassageSubject
{
    QString caption;
    int surah = 0;
    int firstAyah = 0;
    int lastAyah = 0;
    bool operator==(const PassageSubject&) const = default;
};

// One card to share.
struct PassageCard
{
    std::optional<QRectF> anchor;
    bool studio = false;
    QString message;
    MushafPalette palette;
    QString fileName;
    PassageSubject subject;
};

class PassageCardExport
{
public:
    // The subject of the passage's picture; fails while page export is not built.
    static QFuture<std::optional<PassageSubject>> passageSubject(const QString& caption, int firstAyah, int lastAyah,
                                                                 int surah);
    // Shares the card (or opens the studio first); records it.
    static QFuture<void> shareCard(const PassageCard& card);
    static const QList<PassageCard>& sharedForTesting();
    static void resetForTesting();
};

} // namespace sq

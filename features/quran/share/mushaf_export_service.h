#pragma once

// The registered page export (created on first lookup by the root binding): a surah's printed
// pages, cut to the surah by MushafExportPlanner, as PNG images 1200 pixels wide or as one PDF
// of a raster page per band. Bands are rendered one at a time (only one band's pixels are held
// besides the packed results); each is packed in the worker "mushaf pdf page" and the document
// written in "mushaf pdf <label>", both inline in test mode. Pages whose art is missing or
// unreadable are left out silently. UI thread only.

#include "features/quran/share/mushaf_export_planner.h"
#include "packages/mushaf_share/inks.h"
#include "packages/mushaf_share/pdf_writer.h"

#include <QtCore/QByteArray>
#include <QtCore/QFuture>
#include <QtCore/QList>
#include <QtCore/QString>

#include <functional>
#include <optional>

namespace sq {

class LibyanMushafGeometryRepository;
class MushafInkRepository;
class QuranRepository;

// The document of the planned bands in the inks; throws MushafExportRangeError past 80 bands
// before anything is rendered. Bands without art are left out (no pages: an empty document).
QFuture<QByteArray> buildMushafPdf(MushafArtworkSource artwork, MushafInks inks, MushafExportRange range);

class MushafExportService
{
public:
    // `artwork` reads a page's parsed art; the default is the bundled page (a page patch's
    // member first).
    MushafExportService(LibyanMushafGeometryRepository& geometry, MushafInkRepository& ink, QuranRepository& quran,
                        MushafArtworkSource artwork = {});

    // The printed pages the surah touches (last − first + 1); 0 when unknown.
    QFuture<int> surahPageCount(int surah) const;
    const MushafExportPlanner& planner() const { return m_planner; }

    // One PNG a planned band with art, reporting (band counted from 1, planned bands) after
    // each; empty when nothing is planned or no band has art.
    QFuture<QList<QByteArray>> surahImages(std::function<void(int done, int total)> progress, MushafInks inks,
                                           int surah, const QString& label) const;
    // The surah's PDF; none when the plan is missing or empty or no band has art.
    QFuture<std::optional<QByteArray>> surahPdf(MushafInks inks, int surah, const QString& label) const;

    const MushafArtworkSource& artwork() const { return m_artwork; }

private:
    LibyanMushafGeometryRepository* m_geometry;
    // For the ayah cards' subjects, which read the ink maps and the Quran text.
    [[maybe_unused]] MushafInkRepository* m_ink;
    [[maybe_unused]] QuranRepository* m_quran;
    MushafArtworkSource m_artwork;
    MushafExportPlanner m_planner;
};

} // namespace sq

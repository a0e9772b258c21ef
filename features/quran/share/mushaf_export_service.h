#pragma once

// The registered page export (created on first lookup by the root binding): a surah's printed
// pages, cut to the surah by MushafExportPlanner, as PNG images 1200 pixels wide or as one PDF
// of a raster page per band. Bands are rendered one at a time (only one band's pixels are held
// besides the packed results); each is packed in the worker "mushaf pdf page" and the document
// written in "mushaf pdf <label>", both inline in test mode. Pages whose art is missing or
// unreadable are left out silently. UI thread only.

#include "features/quran/share/mushaf_export_planner.h"
#include "packages/mushaf_share/card_subject.h"
#include "packages/mushaf_share/inks.h"
#include "packages/mushaf_share/pdf_writer.h"

#include <QtCore/QByteArray>
#include <QtCore/QFuture>
#include <QtCore/QHash>
#include <QtCore/QList>
#include <QtCore/QRectF>
#include <QtCore/QString>

#include <QtGui/QImage>

#include <functional>
#include <memory>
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

    // What the card of ayahs `first`..`last` (either order) of the surah shows: the ink of the
    // first ayah's start page when that page is 3 or later and its ink map holds every ayah of
    // the passage, else the verses' text (Arabic-Indic digits removed) to typeset; null when
    // the geometry knows none of the ayahs or no text is left. Never fails.
    QFuture<MushafCardSubjectPtr> passageSubject(const QString& caption, int first, int last, int surah);
    QFuture<MushafCardSubjectPtr> ayahSubject(int ayah, const QString& caption, int surah)
    {
        return passageSubject(caption, ayah, ayah, surah);
    }

    // "سُورَةُ <name> ﴿<ayah>﴾", the number through the app's numerals.
    static QString ayahCardCaption(const QString& surahName, int ayah);
    // The verse text without its Arabic-Indic (and extended) digits, trimmed.
    static QString withoutArabicDigits(const QString& text);

    static constexpr auto kAppIconAsset = "assets/images/app_icon.png";

    // The surah's header band cut from its start page's art, found once and kept (none too);
    // surahs 1 and 2 open on framed pages and have none.
    QFuture<std::optional<MushafCardHeader>> surahHeader(int surah);
    // The union of the gold, green and rule contours at least 0.3 of the page wide that lie
    // wholly between `upper` and `lower` (fractions of the page height), normalised.
    static std::optional<QRectF> surahHeadingBox(const MushafSvgDocument& artwork, double upper, double lower);

private:
    // The app icon at 128 × 128, kept once loaded; a failure is tried again next time.
    QFuture<QImage> appIcon();

    LibyanMushafGeometryRepository* m_geometry;
    MushafInkRepository* m_ink;
    QuranRepository* m_quran;
    MushafArtworkSource m_artwork;
    MushafExportPlanner m_planner;
    QImage m_appIcon;
    QHash<int, std::optional<MushafCardHeader>> m_headers;
};

} // namespace sq

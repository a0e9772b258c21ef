// The ayah cards' subjects: where a passage's ink lies on its start page, or its text where
// the ink cannot serve.

#include "features/quran/share/mushaf_export_service.h"

#include "core/assets/asset_bundle.h"
#include "core/async/co_future.h"
#include "core/async/on_ui_thread.h"
#include "core/numerals/numerals.h"
#include "core/platform/debug_log.h"
#include "data/mushaf_geometry/libyan_mushaf_geometry_repository.h"
#include "data/mushaf_ink/mushaf_ink_repository.h"
#include "data/quran/quran_repository.h"
#include "packages/mushaf_share/card_image.h"

#include <algorithm>

namespace sq {

namespace {

// Pages 1 and 2 are drawn in their decorated frames, whose ink a card cannot cut.
constexpr int kFirstInkPage = 3;

// Awaits a future and gives T() if it throws, so that a failed load looks like a missing value: no
// region, an empty list, a null pointer. subjectBody can then fall back step by step instead of
// failing as a whole.
template <class T>
CoFuture<T> orDefault(QFuture<T> future)
{
    try {
        co_return co_await onUiThread(std::move(future));
    } catch (...) {
        co_return T();
    }
}

// The bounds of the region's first marker segment with points on the page.
std::optional<QRectF> markerBoxOf(const LibyanAyahRegion& region, int page)
{
    for (const LibyanPageRegion& part : region.regions) {
        if (part.page != page)
            continue;
        for (const LibyanRegionSegment& segment : part.segments) {
            if (segment.role() == LibyanRegionSegment::Role::Marker && !segment.polygon().isEmpty())
                return segment.bounds();
        }
    }
    return std::nullopt;
}

// Builds the subject from ink if the start page's map holds the whole passage, else from the
// verses' text. It gives null when the opening ayah has no region or when neither way yields
// content. The icon and header futures are already running when they are passed in, and are
// awaited last.
CoFuture<MushafCardSubjectPtr> subjectBody(LibyanMushafGeometryRepository* geometry, MushafInkRepository* ink,
                                           QuranRepository* quran, MushafArtworkSource artwork,
                                           QFuture<QImage> icon, QFuture<std::optional<MushafCardHeader>> header,
                                           QString caption, int from, int to, int surah)
{
    const std::optional<LibyanAyahRegion> opening = co_await orDefault(geometry->getAyah(surah, from));
    if (!opening)
        co_return nullptr;
    const int page = opening->startPage();
    const QList<LibyanAyahRegion> onPage = co_await orDefault(geometry->listAyahsOnPage(page));
    // Without regions on the page there is nothing to map, so the map stays null and the text path
    // is taken.
    MushafInkMapPtr map;
    if (!onPage.isEmpty())
        map = co_await orDefault(ink->mapFor(page, onPage));
    MushafArtworkPtr art;
    if (artwork)
        art = co_await orDefault(artwork(page));

    // An ayah whose region cannot be read is skipped here; only a passage with no regions at all
    // ends the work.
    QList<LibyanAyahRegion> regions;
    for (int ayah = from; ayah <= to; ++ayah) {
        if (const std::optional<LibyanAyahRegion> region = co_await orDefault(geometry->getAyah(surah, ayah)))
            regions.append(*region);
    }
    if (regions.isEmpty())
        co_return nullptr;

    // Positions of the passage's ayahs in the start page's ink map, in ayah order; a negative
    // index means the map lacks the ayah.
    QList<int> positions;
    if (map) {
        for (int ayah = from; ayah <= to; ++ayah) {
            const int at = map->indexOfAyah(surah, ayah);
            if (at >= 0)
                positions.append(at);
        }
    }
    auto subject = std::make_shared<MushafCardSubject>();
    // Ink serves only when no ayah is missing from the map. For ayahs 5 to 7 three positions are
    // needed; if the map has just 5 and 6, the count is 2 and the card uses text for all three.
    const bool fromInk = page >= kFirstInkPage && map && positions.size() == to - from + 1;
    if (fromInk) {
        subject->ayahIndices = positions;
        // A region without a marker on this page adds no box, so markerBoxes can be shorter than
        // ayahIndices and the two lists must not be paired by index.
        for (const LibyanAyahRegion& region : regions) {
            if (const std::optional<QRectF> box = markerBoxOf(region, page))
                subject->markerBoxes.append(*box);
        }
    } else {
        QStringList texts;
        for (int ayah = from; ayah <= to; ++ayah) {
            const std::optional<VerseModel> verse = co_await orDefault(quran->getVerse(surah, ayah));
            // A verse that cannot be read is left out, and the card carries the remaining ones.
            if (!verse)
                continue;
            const QString text = MushafExportService::withoutArabicDigits(verse->textAr);
            if (!text.isEmpty())
                texts.append(text);
        }
        if (texts.isEmpty())
            co_return nullptr;
        subject->text = texts.join(u' ');
    }
    // The map and the artwork are set for text cards too, and either may be null.
    subject->inkMap = map;
    subject->caption = caption;
    subject->artwork = art;
    // Neither of these can stop the card: a failed icon leaves a null image and a failed header
    // leaves none.
    subject->appIcon = co_await orDefault(std::move(icon));
    subject->appName = QString::fromUtf8(kMushafCardAppName);
    subject->header = co_await orDefault(std::move(header));
    co_return subject;
}

// Loads and decodes the bundled icon and scales it to 128 by 128. Errors in loading or decoding
// are not caught here; they pass through appIcon's future to orDefault in subjectBody.
CoFuture<QImage> iconBody()
{
    QFuture<QByteArray> loading = onUiThread(
        AssetBundle::load(QString::fromLatin1(MushafExportService::kAppIconAsset), WorkerPlacement::InlineInTestMode));
    const QByteArray bytes = co_await loading;
    QFuture<QImage> decoding = onUiThread(decodeImageBytes(bytes));
    const QImage image = co_await decoding;
    // A null image is returned as it is, so that appIcon can tell a failed decode from an icon.
    co_return image.isNull() ? image
                             : image.scaled(128, 128, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
}

} // namespace

QFuture<MushafCardSubjectPtr> MushafExportService::passageSubject(const QString& caption, int first, int last,
                                                                  int surah)
{
    // The ends may come in either order: first 7 and last 5 give the passage 5 to 7.
    const int from = std::min(first, last);
    const int to = std::max(first, last);
    return subjectBody(m_geometry, m_ink, m_quran, m_artwork, appIcon(), surahHeader(surah), caption, from, to, surah)
        .future();
}

QFuture<QImage> MushafExportService::appIcon()
{
    // Only an icon that decoded is kept, so after a failure the next call loads again. Calls made
    // before the first load ends each start their own.
    if (!m_appIcon.isNull())
        return QtFuture::makeReadyFuture(m_appIcon);
    // The application object as context runs the continuation on its thread, so m_appIcon is not
    // written from a worker.
    return iconBody().future().then(QCoreApplication::instance(), [this](const QImage& icon) {
        if (!icon.isNull())
            m_appIcon = icon;
        else
            debugLog(QStringLiteral("[MushafShare] "), QStringLiteral("app icon did not decode"));
        return icon;
    });
}

QString MushafExportService::ayahCardCaption(const QString& surahName, int ayah)
{
    return QStringLiteral("سُورَةُ ") + surahName + QStringLiteral(" ﴿") + formatNumerals(QString::number(ayah))
        + QStringLiteral("﴾");
}

QString MushafExportService::withoutArabicDigits(const QString& text)
{
    QString kept;
    kept.reserve(text.size());
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        // Covers the Arabic-Indic digits (U+0660 to U+0669) and the extended ones (U+06F0 to
        // U+06F9); ASCII digits stay.
        if ((u >= 0x0660 && u <= 0x0669) || (u >= 0x06F0 && u <= 0x06F9))
            continue;
        kept.append(c);
    }
    // Trims the space that a removed number leaves at either end; a text of digits alone becomes
    // empty, and subjectBody then drops it.
    return kept.trimmed();
}

} // namespace sq

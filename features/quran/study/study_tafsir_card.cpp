/*
 * Decides whether the tafsir card's book chips fit its head, and carries the reader from the tray
 * to the full tafsir or to the tafsir under the ayahs. The width rules are plain arithmetic over a
 * measuring function, which the QML side supplies from cached font metrics. Both doors read what
 * they need from the tray, dismiss it, then navigate.
 */
#include "features/quran/study/study_tafsir_card.h"

#include "features/library/library_screens.h"

#include "core/platform/haptics.h"
#include "core/registry/service_registry.h"
#include "data/library/library_repository.h"
#include "data/quran/quran_repository.h"
#include "features/quran/reader_settings/study_screens.h"
#include "features/quran/tray/ayah_tray_overlay_state.h"

#include <QtCore/QHash>
#include <QtGui/QFont>
#include <QtGui/QFontMetricsF>

#include <cmath>
#include <optional>

using namespace Qt::StringLiterals;

namespace sq {

double trayTafsirChipsWidth(const QStringList& titles, int chosen, const std::function<double(const QString&)>& measure)
{
    double width = 8;
    for (qsizetype i = 0; i < titles.size(); ++i)
        width += std::ceil(measure(titles.at(i))) + 42 + (i == chosen ? 22 : 0);
    return width;
}

// With a free width of 400, chips up to 312 wide are shown; a single book shows none.
bool trayTafsirShowsChips(int books, double chipsWidth, double freeWidth)
{
    return books >= 2 && chipsWidth <= freeWidth - 88;
}

double StudyTafsirRules::chipsWidth(const QVariantList& books, const QString& chosen, double textScale)
{
    // A scale of 1 gives 13 pixels, as 12.5 rounds up; a scale of zero or less counts as 1.
    const int pixels = std::max(1, int(std::lround(12.5 * (textScale > 0 ? textScale : 1))));
    // The head asks on every layout with the same few titles: each title is shaped once per
    // size (the interface thread only asks; a long run of new titles starts the memo over).
    static QHash<QString, double> shaped;
    // Metrics are kept for the latest size alone and rebuilt when another is asked for.
    static std::optional<QFontMetricsF> metrics;
    static int metricsPixels = 0;
    QStringList titles;
    int chosenIndex = -1;
    for (const QVariant& b : books) {
        const QVariantMap book = b.toMap();
        // The list's size before the append is this book's own index.
        if (book.value(u"id"_s).toString() == chosen)
            chosenIndex = int(titles.size());
        titles << book.value(u"title"_s).toString();
    }
    return trayTafsirChipsWidth(titles, chosenIndex, [&](const QString& title) {
        // The size is part of the key, so a new text scale does not pick up widths measured at the
        // old one.
        const QString key = QString::number(pixels) + u'|' + title;
        if (const auto it = shaped.constFind(key); it != shaped.constEnd())
            return *it;
        if (!metrics || metricsPixels != pixels) {
            QFont font(u"ThmanyahSans"_s);
            font.setPixelSize(pixels);
            font.setWeight(QFont::ExtraBold);
            metrics.emplace(font);
            metricsPixels = pixels;
        }
        if (shaped.size() >= 512)
            shaped.clear();
        const double width = metrics->horizontalAdvance(title);
        shaped.insert(key, width);
        return width;
    });
}

QString StudyTafsirRules::openFullBook(QObject* overlay, QObject* context)
{
    auto* state = qobject_cast<AyahTrayOverlayState*>(overlay);
    if (!state || !state->tray()->mounted())
        return {};
    const std::optional<QString> book = state->tray()->chosenTafsirBook();
    if (!book)
        return u"لا يوجد كتاب تفسير متاح"_s;
    // Checked before the tray is dismissed, so the message returned here comes while the tray is
    // still open.
    ServiceRegistry& registry = ServiceRegistry::global();
    if (!registry.tryFind<LibraryRepository>() || !registry.tryFind<QuranRepository>())
        return u"التفسير الكامل غير متاح الآن"_s;
    // The place is copied out first, so nothing is read from the tray's state once it is
    // dismissed.
    const int surah = state->surah();
    const int ayah = state->ayah();
    Haptics::lightImpact();
    state->tray()->dismiss();
    StudyScreens::instance()->push(u"TafsirReaderScreen"_s, {{u"bookId"_s, *book}, {u"surah"_s, surah}, {u"ayah"_s, ayah}},
                                   context);
    return {};
}

void StudyTafsirRules::openUnderAyahs(QObject* overlay, QObject* context)
{
    auto* state = qobject_cast<AyahTrayOverlayState*>(overlay);
    if (!state || !state->tray()->mounted())
        return;
    const int surah = state->surah();
    const int ayah = state->ayah();
    // Without a chosen book an empty id is passed on and the door still opens, where the full
    // reader answers with a message instead.
    const QString book = state->tray()->chosenTafsirBook().value_or(QString());
    Haptics::lightImpact();
    state->tray()->dismiss();
    // The rail hands in no context: the tray's own state names the engine then.
    LibraryScreens::instance()->openTafsirUnderAyahs(context ? context : overlay, surah, ayah, book);
}

} // namespace sq

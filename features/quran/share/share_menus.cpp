/*
 * Fills the glass menus for sharing an ayah or passage and for exporting a surah, and gives their
 * answers back as enum values. A row carries its enum value as an int; the two show functions pass
 * rows, theme and title to showGlassMenu, and asChoice turns the future answer into ShareChoice or
 * SurahExportChoice. No state is kept between calls, so the rows and colours are made anew for
 * each menu.
 */
#include "features/quran/share/share_menus.h"

#include "core/numerals/numerals.h"
#include "features/quran/share/glass_menu.h"

namespace sq {

namespace {

constexpr int kImageGlyph = 0xF03E;   // regular
constexpr int kQuoteGlyph = 0xF10E;   // solid
constexpr int kSlidersGlyph = 0xF1DE; // solid
constexpr int kPdfGlyph = 0xF1C1;     // regular
constexpr int kImagesGlyph = 0xF302;  // regular

// No answer and an invalid QVariant both end as nullopt. toInt() yields 0 for something it cannot
// convert, and 0 reads as the enum's first value, so the rows must carry plain ints of the enum
// asked for here.
template <class T>
QFuture<std::optional<T>> asChoice(QFuture<std::optional<QVariant>> chosen)
{
    return chosen.then([](const std::optional<QVariant>& value) -> std::optional<T> {
        if (!value || !value->isValid())
            return std::nullopt;
        return T(value->toInt());
    });
}

} // namespace

QList<GlassMenuAction> ayahShareActions()
{
    return {
        {int(ShareChoice::Image), kImageGlyph, true, QStringLiteral("مشاركة صورة"),
         QStringLiteral("بخط المصحف نفسه، مع النص ورابطه"), true},
        {int(ShareChoice::Text), kQuoteGlyph, false, QStringLiteral("مشاركة النص"),
         QStringLiteral("النص ومرجعه ورابط يفتحه في المصحف"), true},
        {int(ShareChoice::Studio), kSlidersGlyph, false, QStringLiteral("تخصيص الصورة"),
         QStringLiteral("اختر الخلفية والشكل قبل المشاركة"), true},
    };
}

QString ayahShareTitle(bool passage)
{
    return passage ? QStringLiteral("مشاركة المقطع") : QStringLiteral("مشاركة الآية");
}

QString surahExportNote(int pageCount)
{
    const QString word = pageCount == 1 ? QStringLiteral("صفحة") : pageCount == 2 ? QStringLiteral("صفحتان")
                                                                                  : QStringLiteral("صفحات");
    return QStringLiteral("من أول صفحة في السورة إلى آخر آية فيها: ") + toArabicDigits(pageCount) + u' ' + word
         + u'\n' + QStringLiteral("سورة واحدة في كل تصدير، وصفحاتها صور بدقة الشاشة");
}

QList<GlassMenuAction> surahExportActions(int pageCount)
{
    // Inclusive: 12 pages still offer the pictures, 13 do not. The row stays in the list either
    // way; past the limit its last field is false and its subtitle points to the PDF.
    const bool images = pageCount <= kSurahImagesMaxPages;
    // The PDF comes first although the enum puts images first. The answer is the row's own value
    // and not its position, so rows can be reordered freely.
    return {
        {int(SurahExportChoice::pdf), kPdfGlyph, true, QStringLiteral("ملف PDF"), QStringLiteral("صور الصفحات في ملف واحد"),
         true},
        {int(SurahExportChoice::images), kImagesGlyph, true, QStringLiteral("صور الصفحات"),
         images ? QStringLiteral("صورة لكل صفحة")
                : QStringLiteral("السورة أطول من ") + toArabicDigits(kSurahImagesMaxPages) + QStringLiteral(" صفحات، اختر PDF"),
         images},
    };
}

QFuture<std::optional<ShareChoice>> showAyahShareSheet(QQuickItem* context, std::optional<QRectF> anchor, bool passage)
{
    return asChoice<ShareChoice>(
        showGlassMenu(context, ayahShareActions(), readerShareTheme(), ayahShareTitle(passage), anchor));
}

QFuture<std::optional<SurahExportChoice>> showSurahExportSheet(QQuickItem* context, int pageCount, const QString& name)
{
    return asChoice<SurahExportChoice>(showGlassMenu(context, surahExportActions(pageCount), readerShareTheme(),
                                                     QStringLiteral("تصدير سورة ") + name, std::nullopt,
                                                     surahExportNote(pageCount)));
}

} // namespace sq

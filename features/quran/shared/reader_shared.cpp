/*
 * Gives QML static entry points to the study-text functions of the sq namespace and to the palette
 * around an item. The methods hold no state and forward to free functions; only the segment list
 * is reshaped, into maps whose keys QML reads as properties.
 */
#include "features/quran/shared/reader_shared.h"

#include "core/theme/mushaf_palette_scope.h"
#include "features/quran/shared/reader_study_text.h"

namespace sq {

namespace {

QString cssColour(const QColor& c)
{
    // HexArgb puts the alpha first and always writes it: opaque black becomes #ff000000.
    return c.name(QColor::HexArgb);
}

} // namespace

bool readerPageOverlayIsDark(const QQuickItem* item)
{
    return readerPageOverlayIsDark(MushafPaletteScope::read(item));
}

QString ReaderShared::stripHtml(const QString& text)
{
    // The sq:: is needed: inside the class the bare name finds this method, which would then call
    // itself without end.
    return sq::stripHtml(text);
}

QString ReaderShared::normalizeForMatch(const QString& word)
{
    return sq::normalizeForMatch(word);
}

QString ReaderShared::extractCommonPhrase(const QString& first, const QString& second)
{
    return sq::extractCommonPhrase(first, second);
}

QVariantList ReaderShared::waqafatSegments(const QString& text)
{
    QVariantList out;
    for (const StudyTextSegment& s : buildWaqafatRichText(text))
        out.append(QVariantMap{{QStringLiteral("text"), s.text}, {QStringLiteral("quotation"), s.quotation}});
    return out;
}

QString ReaderShared::waqafatStyledText(const QString& text, const QColor& plainColour, const QColor& quotationColour,
                                       double scale)
{
    return sq::waqafatStyledText(buildWaqafatRichText(text), cssColour(plainColour), cssColour(quotationColour), scale);
}

} // namespace sq

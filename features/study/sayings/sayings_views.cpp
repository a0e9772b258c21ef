/*
 * Turns sayings data into what QML can show. sayingSectionMaps makes nested maps of the
 * repository's sections, the free line functions word the download panel and the source line, and
 * the SayingsViews methods adapt QML's arguments to the functions of saying_runs. Nothing here
 * keeps state, so a line changes only when QML asks again with other arguments.
 */
#include "features/study/sayings/sayings_views.h"

#include "core/numerals/numerals.h"
#include "core/theme/app_text_styles.h"
#include "data/study/study_sample.h"
#include "features/study/sayings/saying_runs.h"

#include <cmath>

namespace sq {

using namespace Qt::StringLiterals;

// Builds from the inside out: a saying's notes are complete before its map is made, and its
// section's map comes last. The key names are a contract with the QML views and with noteLine,
// which reads "n", "text" and "commentary" back.
QVariantList sayingSectionMaps(const QList<SayingSection>& sections)
{
    QVariantList maps;
    for (const SayingSection& section : sections) {
        QVariantList sayings;
        for (const Saying& saying : section.sayings) {
            QVariantList notes;
            for (const SayingNote& note : saying.notes)
                notes << QVariantMap{{u"n"_s, note.n}, {u"text"_s, note.text}, {u"commentary"_s, note.commentary}};
            sayings << QVariantMap{{u"text"_s, saying.text}, {u"notes"_s, notes}};
        }
        maps << QVariantMap{{u"words"_s, section.words}, {u"kind"_s, section.kind}, {u"sayings"_s, sayings}};
    }
    return maps;
}

QString sayingsSizeLine(qint64 bytes)
{
    const QString line = u"يُنزَّل مرة ويُقرأ دون اتصال"_s;
    if (bytes <= 0)
        return line;
    // Rounds to the nearest whole mebibyte, halves upwards: 5767168 bytes are 5.5 and show as 6.
    const qint64 mebibytes = std::llround(double(bytes) / 1048576.0);
    return line + u" · "_s + formatNumerals(QString::number(mebibytes)) + u" م.ب"_s;
}

QString sayingsProgressLabel(double progress)
{
    if (progress >= 0.9)
        return u"يُجهَّز…"_s;
    // The download fills the first 0.9 of the progress, so 0.45 shows as 50 percent. A negative
    // progress, such as the gallery's -1, is raised to 0 first.
    const long percent = std::lround(std::max(0.0, progress) / 0.9 * 100.0);
    return formatNumerals(QString::number(percent)) + u"٪"_s;
}

QString sayingsSourceLine(bool sample)
{
    return studySourceLine(u"vududuro radedava، التفسير بالمأثور (vududuro.com)"_s, sample);
}

// QML has no optional, so a section without a heading arrives as an empty string.
QString SayingsViews::heading(const QString& words, const QString& kind) const
{
    return sayingHeading(words, kind).value_or(QString());
}

QString SayingsViews::richText(const QString& text, const QColor& quranColor, const QColor& markerColor,
                               double scale) const
{
    // The base sizes 15.5 and 10.5 grow together: a scale of 2 gives 31 and 21. The braces fill
    // SayingTextStyle by position, so their order must follow its fields.
    const AppTextStyle hafs = AppTextStyles::hafsText(15.5 * scale);
    return sayingRichText(text, {hafs.font().family(), 15.5 * scale, quranColor, 10.5 * scale, markerColor});
}

QString SayingsViews::plainText(const QString& text) const
{
    return sayingPlainText(text);
}

// A key missing from the map reads as 0, an empty text or false.
QString SayingsViews::noteLine(const QVariantMap& note) const
{
    return sayingNoteLine(note.value(u"n"_s).toInt(), note.value(u"text"_s).toString(),
                          note.value(u"commentary"_s).toBool());
}

} // namespace sq

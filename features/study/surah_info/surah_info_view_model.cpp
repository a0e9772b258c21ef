/*
 * Prepares one surah's facts for QML as lists of plain maps and builds the rich text that shows
 * them. setFacts stores the typed facts and calls rebuild, which parses the sections and refills
 * the cells, the nested sections and the flat rows together before announcing them once. The runs
 * stored in those maps are what the view passes back to richText. The remaining methods answer the
 * view's questions about links, scrolling, scale and navigation, and leave the lists alone.
 */
#include "features/study/surah_info/surah_info_view_model.h"

#include "core/ayah_numbering/ayah_numbering.h"
#include "core/numerals/numerals.h"
#include "core/numerals/numerals_switch.h"
#include "core/platform/haptics.h"
#include "core/registry/service_registry.h"
#include "core/theme/app_text_styles.h"
#include "features/quran/controller/quran_controller.h"
#include "features/study/shared/study_screen_scale.h"
#include "features/study/surah_info/surah_info_chip_images.h"

#include <QtQml/QQmlEngine>

#include <algorithm>

namespace sq {

using namespace Qt::StringLiterals;

namespace {

QString kindName(SurahInfoBlockKind kind)
{
    switch (kind) {
    case SurahInfoBlockKind::Paragraph: return u"paragraph"_s;
    case SurahInfoBlockKind::Point: return u"point"_s;
    case SurahInfoBlockKind::Item: return u"item"_s;
    case SurahInfoBlockKind::Reference: return u"reference"_s;
    }
    return {};
}

// richText compares these names as strings, so a renamed kind must change there too; an unknown
// one is drawn as plain text.
QString runKindName(SurahInfoRunKind kind)
{
    switch (kind) {
    case SurahInfoRunKind::Plain: return u"plain"_s;
    case SurahInfoRunKind::Citation: return u"citation"_s;
    case SurahInfoRunKind::Quotation: return u"quotation"_s;
    }
    return {};
}

QVariantList runsOf(const QString& text)
{
    QVariantList runs;
    for (const SurahInfoRun& run : surahInfoRuns(text))
        runs << QVariantMap{{u"kind"_s, runKindName(run.kind)}, {u"text"_s, run.text}};
    return runs;
}

bool asciiDigits(const QString& text)
{
    // The emptiness test is needed because all_of is true for an empty range.
    return !text.isEmpty() && std::all_of(text.begin(), text.end(), [](QChar c) { return c >= u'0' && c <= u'9'; });
}

QVariantMap cell(const QString& value, const QString& label)
{
    return {{u"value"_s, formatNumerals(value)}, {u"label"_s, label}};
}

QString span(const QString& text, const QString& family, double size, int weight, const QColor& colour)
{
    // Style sheets take whole pixel sizes only.
    return u"<span style=\"font-family:'%1'; font-size:%2px; font-weight:%3; color:%4\">%5</span>"_s.arg(
        family.toHtmlEscaped(), QString::number(qRound(size)), QString::number(weight), colour.name(QColor::HexArgb),
        text.toHtmlEscaped().replace(u'\n', u"<br/>"_s));
}

} // namespace

// One Hafs number may map to several ayahs, so the chip runs from the first match of the lower end
// to the last match of the upper. If 5 maps to 4 and 5, and 7 maps to 8, the chip reads 4-8 and
// its link leads to 4. A number without a match is used as it is.
SurahInfoRangeChip surahInfoRangeChip(int surah, int hafsFrom, int hafsTo)
{
    const QList<int> firsts = qalunAyahNumbersForTafsir(surah, hafsFrom);
    const QList<int> lasts = qalunAyahNumbersForTafsir(surah, hafsTo);
    const int first = firsts.isEmpty() ? hafsFrom : firsts.first();
    const int last = lasts.isEmpty() ? hafsTo : lasts.last();
    const QString text = first == last ? u"الآية "_s + QString::number(first)
                                       : u"الآيات "_s + QString::number(first) + u'-' + QString::number(last);
    return {formatNumerals(text), first};
}

double surahInfoBlockGap(SurahInfoBlockKind kind, std::optional<SurahInfoBlockKind> previous)
{
    // The space belongs above a block, so the first one gets none; after that it depends on the
    // pair, such as 3 for a paragraph under a point but 7 under another paragraph.
    if (!previous)
        return 0;
    switch (kind) {
    case SurahInfoBlockKind::Point: return 12;
    case SurahInfoBlockKind::Paragraph: return *previous == SurahInfoBlockKind::Point ? 3 : 7;
    case SurahInfoBlockKind::Item: return *previous == SurahInfoBlockKind::Item ? 5 : 8;
    case SurahInfoBlockKind::Reference: return 6;
    }
    return 0;
}

SurahInfoViewModel::SurahInfoViewModel(QObject* parent)
    : QObject(parent)
{
    // The lists hold text whose numerals are already formatted, so a change of numeral style means
    // building them again.
    connect(NumeralsSwitch::instance(), &NumeralsSwitch::useEasternChanged, this, &SurahInfoViewModel::rebuild);
}

void SurahInfoViewModel::componentComplete()
{
    // Done here and not in the constructor, where the object does not yet belong to an engine;
    // installOn ignores a null one.
    SurahInfoChipImages::installOn(qmlEngine(this));
}

void SurahInfoViewModel::setFacts(const QVariantMap& facts)
{
    // An equal map ends here, so a binding that yields the same facts again causes no parsing and
    // no signals.
    if (facts == m_given)
        return;
    m_given = facts;
    m_facts = SurahInfoFacts::fromMap(facts);
    // Sent before the lists are rebuilt, so a handler of this signal still sees the old content;
    // contentChanged marks the new.
    emit factsChanged();
    rebuild();
}

QString SurahInfoViewModel::sourceLine() const
{
    return surahInfoSourceLine();
}

void SurahInfoViewModel::rebuild()
{
    m_cells.clear();
    const std::optional<SurahInfo>& info = m_facts.info;
    if (info && info->revelationType)
        m_cells << cell(*info->revelationType, u"نزولها"_s);
    if (m_facts.ayahCount)
        m_cells << cell(QString::number(*m_facts.ayahCount), u"آياتها"_s);
    m_cells << cell(QString::number(m_facts.surah), u"في المصحف"_s);
    if (info && info->revelationOrder)
        m_cells << cell(QString::number(*info->revelationOrder), u"في النزول"_s);

    // The three lists are filled in step and must be cleared together, as the section rows are
    // indexes into the flat rows. Sections of 3 and 2 blocks give 7 rows, with headers at 0 and 4.
    m_sections.clear();
    m_rows.clear();
    m_sectionRows.clear();
    if (info) {
        for (const SurahInfoSection& section : surahInfoSections(*info)) {
            QVariantList blocks;
            std::optional<SurahInfoBlockKind> previous;
            for (const SurahInfoBlock& block : readSurahInfoText(section.text)) {
                QVariantMap shown{{u"kind"_s, kindName(block.kind)}, {u"gap"_s, surahInfoBlockGap(block.kind, previous)}};
                // A reference is shown in one style, so it carries formatted text; other kinds
                // carry runs, whose numerals surahInfoRuns has already treated.
                if (block.kind == SurahInfoBlockKind::Reference)
                    shown.insert(u"text"_s, formatNumerals(block.text));
                else
                    shown.insert(u"runs"_s, runsOf(block.text));
                if (block.label)
                    shown.insert(u"label"_s, asciiDigits(*block.label) ? formatNumerals(*block.label) : *block.label);
                const bool ranged = block.from && block.to;
                shown.insert(u"ranged"_s, ranged);
                if (ranged) {
                    const SurahInfoRangeChip chip = surahInfoRangeChip(m_facts.surah, *block.from, *block.to);
                    shown.insert(u"rangeText"_s, chip.text);
                    shown.insert(u"rangeAyah"_s, chip.firstAyah);
                }
                blocks << shown;
                previous = block.kind;
            }
            // Read before the section is appended, so the size is the section's own position.
            const int index = int(m_sections.size());
            const bool intro = section.glyph == kSurahInfoIntroGlyph;
            m_sections << QVariantMap{{u"title"_s, section.title},     {u"label"_s, section.label},
                                      {u"glyph"_s, section.glyph},     {u"regular"_s, section.regular},
                                      {u"intro"_s, intro}, {u"blocks"_s, blocks}};
            // Taken before the header row is added, so it points at that header.
            m_sectionRows << int(m_rows.size());
            // 16 above the first section, 22 above each later one; 8 under a header.
            m_rows << QVariantMap{{u"type"_s, u"section"_s}, {u"section"_s, index},
                                  {u"title"_s, section.title}, {u"glyph"_s, section.glyph},
                                  {u"regular"_s, section.regular}, {u"gap"_s, index == 0 ? 16 : 22}};
            for (qsizetype b = 0; b < blocks.size(); ++b) {
                // A copy, so the header spacing set below changes the row and leaves the nested
                // block's gap at 0.
                QVariantMap row = blocks[b].toMap();
                row.insert(u"type"_s, u"block"_s);
                row.insert(u"section"_s, index);
                row.insert(u"intro"_s, intro);
                if (b == 0)
                    row.insert(u"gap"_s, 8);
                m_rows << row;
            }
        }
    }
    emit contentChanged();
}

QString SurahInfoViewModel::richText(const QVariantList& runs, double size, int weight, const QColor& colour,
                                     const QColor& muted, const QColor& quotation)
{
    // Only the family is taken from these styles; the size used is the argument.
    static const QString book = AppTextStyles::bookText(16).font().family();
    static const QString hafs = AppTextStyles::hafsText(16).font().family();
    QColor citation = muted;
    // Scales the alpha the muted colour already has, so a translucent colour gets fainter still.
    citation.setAlphaF(muted.alphaF() * 0.8f);
    QString html;
    for (const QVariant& entry : runs) {
        const QVariantMap run = entry.toMap();
        const QString kind = run.value(u"kind"_s).toString();
        const QString text = run.value(u"text"_s).toString();
        // At size 20 a quotation comes to 20.4 and a citation to 16.4, which span rounds to 20 and
        // 16 pixels.
        if (kind == u"quotation"_s)
            html += span(text, hafs, size * 1.02, 400, quotation);
        else if (kind == u"citation"_s)
            html += span(text, book, size * 0.82, 400, citation);
        else
            html += span(text, book, size, weight, colour);
    }
    // The fixed height keeps lines evenly spaced although the runs mix fonts and sizes; size 20
    // gives 37 pixels.
    return u"<div dir=\"rtl\" style=\"-qt-line-height-type:fixed; line-height:%1px;\">%2</div>"_s.arg(
        QString::number(qRound(size * 1.85)), html);
}

QString SurahInfoViewModel::richTextWithChip(const QVariantList& runs, double size, int weight, const QColor& colour,
                                             const QColor& muted, const QColor& quotation, const QString& chipText,
                                             int chipAyah, double chipSize, const QColor& accent)
{
    QString html = richText(runs, size, weight, colour, muted, quotation);
    // Goes just before the closing tag, which richText must therefore keep as its last characters.
    // The chip then sits in the same paragraph, and the non-breaking space ties it to the last
    // word.
    html.insert(html.size() - int(qstrlen("</div>")),
                u"&nbsp;"_s + SurahInfoChipImages::chipHtml(chipText, chipAyah, qRound(chipSize), accent));
    return html;
}

// Reads back the link chipHtml writes: "ayah:12" gives 12, while another scheme, a non-number or a
// value below 1 gives 0, meaning no ayah.
int SurahInfoViewModel::linkAyah(const QString& link)
{
    if (!link.startsWith(u"ayah:"_s))
        return 0;
    bool ok = false;
    const int ayah = link.mid(5).toInt(&ok);
    return ok && ayah > 0 ? ayah : 0;
}

double SurahInfoViewModel::damped(double scale)
{
    return studyDampedScale(scale);
}

double SurahInfoViewModel::jumpTarget(double sectionY, double maxContentY)
{
    Haptics::selectionClick();
    // The inner max matters when the content is shorter than the view and the limit is negative,
    // because clamp requires its lower bound not to exceed the upper. A section at 900 with a
    // limit of 700 scrolls to 700.
    return std::clamp(sectionY, 0.0, std::max(0.0, maxContentY));
}

bool SurahInfoViewModel::openInReader(int surah, int ayah)
{
    QuranController* controller = ServiceRegistry::global().tryFind<QuranController>();
    // Without a registered controller nothing moves, and false tells the caller so.
    if (!controller)
        return false;
    controller->navigateToAyah(surah, ayah);
    return true;
}

} // namespace sq

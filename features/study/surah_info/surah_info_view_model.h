#pragma once

// What SurahInfoView draws of its facts, decided here: the fact cells, the sections with
// their blocks (kind, runs, the item's label as shown, the range chip's text and the ayah it
// opens, the gap above), the source line and the plain text; rebuilt when the facts change
// or the numerals setting flips. Also the rich text of a block's runs (every run escaped) and
// its range chip.

#include "features/study/surah_info/surah_info_facts.h"
#include "features/study/surah_info/surah_info_text.h"

#include <QtCore/QObject>
#include <QtCore/QVariantList>
#include <QtCore/QVariantMap>
#include <QtGui/QColor>
#include <QtQml/QQmlParserStatus>
#include <QtQml/qqmlregistration.h>

namespace sq {

// The chip of a range in the edition's numbering: "الآية n" or "الآيات a-b" (numerals
// formatted), and the first ayah it opens.
struct SurahInfoRangeChip
{
    QString text;
    int firstAyah = 0;
};
SurahInfoRangeChip surahInfoRangeChip(int surah, int hafsFrom, int hafsTo);

// The space above a block after `previous` (none: the first block).
double surahInfoBlockGap(SurahInfoBlockKind kind, std::optional<SurahInfoBlockKind> previous);

class SurahInfoViewModel : public QObject, public QQmlParserStatus
{
    Q_OBJECT
    Q_INTERFACES(QQmlParserStatus)
    QML_ELEMENT
    Q_PROPERTY(QVariantMap facts READ facts WRITE setFacts NOTIFY factsChanged)
    Q_PROPERTY(int surah READ surah NOTIFY contentChanged)
    Q_PROPERTY(QString name READ name NOTIFY contentChanged)
    // {value, label}: revelation type, ayah count, the surah's place, the revelation order.
    Q_PROPERTY(QVariantList cells READ cells NOTIFY contentChanged)
    // {title, label, glyph, regular, intro, blocks: [{kind, runs, label, numberLabel, ranged,
    //  rangeText, rangeAyah, gap}]}; kind is "paragraph", "point", "item" or "reference".
    Q_PROPERTY(QVariantList sections READ sections NOTIFY contentChanged)
    // The sections as the list shows them, one row each header and block: {type: "section",
    // section, title, glyph, regular, gap} or {type: "block", section, intro} and the block's
    // own keys; `sectionRows` is the row of each section's header.
    Q_PROPERTY(QVariantList rows READ rows NOTIFY contentChanged)
    Q_PROPERTY(QVariantList sectionRows READ sectionRows NOTIFY contentChanged)
    Q_PROPERTY(bool hasChips READ hasChips NOTIFY contentChanged)
    Q_PROPERTY(QString sourceLine READ sourceLine NOTIFY contentChanged)
    Q_PROPERTY(QString plainText READ plainText NOTIFY contentChanged)

public:
    explicit SurahInfoViewModel(QObject* parent = nullptr);

    void classBegin() override {}
    // The chips' pictures on the engine that made the view.
    void componentComplete() override;

    QVariantMap facts() const { return m_given; }
    void setFacts(const QVariantMap& facts);
    int surah() const { return m_facts.surah; }
    QString name() const { return m_facts.name; }
    QVariantList cells() const { return m_cells; }
    QVariantList sections() const { return m_sections; }
    QVariantList rows() const { return m_rows; }
    QVariantList sectionRows() const { return m_sectionRows; }
    bool hasChips() const { return m_sections.size() >= 2; }
    QString sourceLine() const;
    QString plainText() const { return m_facts.plainText(); }

    // The runs as one right-to-left rich text: plain in the book face at `size` and `weight`
    // in `colour`; citations at 0.82 of the size, normal weight, in `muted` at 80 %; quotations
    // in the Hafs face at 1.02 of the size in `quotation`; the line height 1.85 of the size.
    Q_INVOKABLE static QString richText(const QVariantList& runs, double size, int weight, const QColor& colour,
                                        const QColor& muted, const QColor& quotation);
    // The same followed by a space and the range chip, a picture inline in the text, centred
    // on its line, and a link "ayah:<n>" to the ayah it opens.
    Q_INVOKABLE static QString richTextWithChip(const QVariantList& runs, double size, int weight, const QColor& colour,
                                                const QColor& muted, const QColor& quotation, const QString& chipText,
                                                int chipAyah, double chipSize, const QColor& accent);
    // The ayah a chip's link opens; 0 for another link.
    Q_INVOKABLE static int linkAyah(const QString& link);
    // Labels, chips and icons: (s − 1) × 0.6 + 1 of the study-text scale s.
    Q_INVOKABLE static double damped(double scale);
    // A chip's jump: a selection tick, then the scroll target clamped to the view.
    Q_INVOKABLE static double jumpTarget(double sectionY, double maxContentY);
    // Opens an ayah in the reader (its controller), when there is one.
    Q_INVOKABLE static bool openInReader(int surah, int ayah);

signals:
    void factsChanged();
    void contentChanged();

private:
    void rebuild();

    QVariantMap m_given;
    SurahInfoFacts m_facts;
    QVariantList m_cells;
    QVariantList m_sections;
    QVariantList m_rows;
    QVariantList m_sectionRows;
};

} // namespace sq

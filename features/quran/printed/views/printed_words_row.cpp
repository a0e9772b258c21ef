/*
 * Lays out chosen words of one ayah from right to left with separators between them, and paints
 * them as one item. The setters only raise a flag and ask for a polish, where updatePolish runs
 * either start, which resolves or loads the ayah and then builds, or build alone. A build needs
 * the ink of all the words; lacking one, it leaves no pieces, a zero size and printed false. The
 * pieces it makes are what paint reads, in row coordinates without the bleed.
 */
#include "features/quran/printed/views/printed_words_row.h"

#include "core/async/when_finished.h"
#include "features/quran/printed/printed_ayah_source.h"
#include "features/quran/printed/views/printed_row_geometry.h"
#include "features/quran/printed/views/printed_word_state.h"

#include <QtGui/QFontMetricsF>
#include <QtGui/QPainter>

#include <cmath>

namespace sq {

PrintedWordsRow::PrintedWordsRow(QQuickItem* parent)
    : QQuickPaintedItem(parent)
{
    setAntialiasing(true);
}

void PrintedWordsRow::componentComplete()
{
    // The base call comes first because isComponentComplete is false until it has run, and start
    // would return without doing anything.
    QQuickPaintedItem::componentComplete();
    start();
}

void PrintedWordsRow::paint(QPainter* painter)
{
    const QPointF bleed(m_bleed, m_bleed);
    for (const Piece& piece : m_pieces) {
        if (!piece.separator) {
            PrintedWordItem::paintWord(*painter, piece.inputs, piece.box.topLeft() + bleed);
            continue;
        }
        painter->setFont(m_font);
        painter->setPen(m_colour);
        // The text is drawn from its baseline, not its top, so the font's ascent is added to the
        // top of the box.
        painter->drawText(piece.box.topLeft() + bleed + QPointF(0, QFontMetricsF(m_font).ascent()), m_separator);
    }
}

void PrintedWordsRow::start()
{
    if (!isComponentComplete())
        return;
    // Cleared only past the check above, so a change made before completion is not lost.
    m_startAgain = false;
    const quint64 generation = ++m_generation;
    if (m_surah > 0 && m_ayah > 0 && !PrintedAyahSource::resolveNow(m_surah, m_ayah)) {
        whenFinished(this, PrintedAyahSource::load(m_surah, m_ayah, true),
                     [generation](PrintedWordsRow& self, QFuture<PrintedAyahWordsPtr> done) {
                         // A later start has taken over, perhaps for another ayah, and this result
                         // no longer concerns the row.
                         if (self.m_generation != generation)
                             return;
                         try {
                             done.waitForFinished();
                         } catch (...) {
                             return; // a failed load leaves the typed words
                         }
                         self.build();
                     });
    }
    // Also runs while a load is pending: if the source has no words yet, this clears the previous
    // ayah's pieces and turns printed false.
    build();
}

void PrintedWordsRow::build()
{
    if (!isComponentComplete())
        return;
    m_buildAgain = false;
    QList<Piece> pieces;
    const PrintedAyahWordsPtr ayahWords =
        m_surah > 0 && m_ayah > 0 ? PrintedAyahSource::peek(m_surah, m_ayah) : PrintedAyahWordsPtr();
    // Stays true only while nothing is lacking. The loop below stops at the first word without
    // ink, since a row with a gap is not shown.
    bool all = ayahWords && !m_words.isEmpty() && m_size > 0;
    QList<PrintedWordInk> inks;
    for (int i = 0; all && i < m_words.size(); ++i) {
        const std::optional<PrintedWordInk> ink = printedWordInk(*ayahWords, m_words[i], m_size, false);
        if (ink)
            inks.append(*ink);
        else
            all = false;
    }
    double width = 0;
    double height = 0;
    if (all) {
        // As a right-to-left row of words, each after the first led by its separator.
        const QFontMetricsF metrics(m_font);
        const double separatorWidth = metrics.horizontalAdvance(m_separator);
        const double separatorHeight = std::ceil(metrics.height());
        // A single word has no separator, so the separator font's height counts only from two
        // words on.
        height = inks.size() > 1 ? std::max(m_size, separatorHeight) : m_size;
        // Words 30, 20 and 10 wide with a separator of 4 and a spacing of 4 make 60 + 2 * (4 + 8)
        // = 84.
        for (int i = 0; i < inks.size(); ++i)
            width += inks[i].width + (i > 0 ? separatorWidth + 2 * m_spacing : 0);
        // The right edge of the next piece, moving left. With the widths above, the first word
        // spans 54 to 84, its separator 46 to 50, the second word 22 to 42, the next separator 14
        // to 18 and the last word 0 to 10, so the row ends exactly at 0.
        double right = width;
        for (int i = 0; i < inks.size(); ++i) {
            if (i > 0) {
                right -= m_spacing;
                Piece separator;
                separator.separator = true;
                separator.box = QRectF(right - separatorWidth, (height - separatorHeight) / 2, separatorWidth,
                                       separatorHeight);
                pieces.append(separator);
                right -= separatorWidth + m_spacing;
            }
            const PrintedWordInk& ink = inks[i];
            Piece word;
            word.box = QRectF(right - ink.width, 0, ink.width, m_size);
            word.inputs.index = ink.index;
            word.inputs.word = ink.position;
            word.inputs.skip = ink.skip;
            word.inputs.anchor = ink.anchor;
            word.inputs.base = ink.base;
            word.inputs.baselineAt = ink.baselineAt;
            word.inputs.scale = printed::rowScale(m_size);
            word.inputs.colour = m_colour;
            pieces.append(word);
            right -= ink.width;
        }
    }
    // The gate is given words only, at the same origins paint uses, bleed included. The two must
    // be changed together.
    QList<PrintedWordItem::Inputs> inputs;
    QList<QPointF> origins;
    for (const Piece& piece : pieces) {
        if (!piece.separator) {
            inputs.append(piece.inputs);
            origins.append(piece.box.topLeft() + QPointF(m_bleed, m_bleed));
        }
    }
    // The pieces and sizes are all in place before rowChanged, so whatever it wakes reads one
    // consistent row.
    m_pieces = std::move(pieces);
    m_printed = all;
    m_rowWidth = width;
    m_rowHeight = height;
    ++m_repaints;
    emit rowChanged();
    m_gate.repaint(inputs, origins);
}

// A change waits for the frame's polish, so an entry changing its surah, ayah and words at
// once lays the row out once, for the ayah it ends on.
#define SQ_ROW_SETTER(name, member, Type, again)                                                                      \
    void PrintedWordsRow::name(Type value)                                                                            \
    {                                                                                                                 \
        if (member == value)                                                                                          \
            return;                                                                                                   \
        member = value;                                                                                               \
        emit inputsChanged();                                                                                         \
        again = true;                                                                                                 \
        polish();                                                                                                     \
    }

// Surah and ayah need their words resolved anew, so they ask for start. The others need only
// build, which leaves a load under way valid. Colour is among them because each word's inputs
// carry their own copy of it.
SQ_ROW_SETTER(setSurah, m_surah, int, m_startAgain)
SQ_ROW_SETTER(setAyah, m_ayah, int, m_startAgain)
SQ_ROW_SETTER(setWords, m_words, const QList<int>&, m_buildAgain)
SQ_ROW_SETTER(setSize, m_size, double, m_buildAgain)
SQ_ROW_SETTER(setColor, m_colour, const QColor&, m_buildAgain)
SQ_ROW_SETTER(setSeparator, m_separator, const QString&, m_buildAgain)
SQ_ROW_SETTER(setSeparatorFont, m_font, const QFont&, m_buildAgain)
SQ_ROW_SETTER(setSpacing, m_spacing, double, m_buildAgain)

#undef SQ_ROW_SETTER

void PrintedWordsRow::setBleed(double bleed)
{
    if (m_bleed == bleed)
        return;
    m_bleed = bleed;
    emit bleedChanged();
    // Pieces do not contain the bleed, which paint adds, so a repaint is enough and no layout is
    // needed.
    update();
}

void PrintedWordsRow::updatePolish()
{
    // Start ends in build, which clears the other flag, so both kinds of change in one frame cost
    // a single layout.
    if (m_startAgain)
        start();
    else if (m_buildAgain)
        build();
}

} // namespace sq

/*
 * Turns the chosen page words, their selection and the page's stretch into the strip's placed
 * words and colours. Each setter stores its value, signals it and, once the component is complete,
 * calls build(), which replaces the whole layout and emits layoutChanged. A new word index also
 * goes through measure(), which may start loading the page's baselines and builds again when they
 * arrive. The places come from layLineWords() counted from the right edge, and build() turns them
 * into left-based x values.
 */
#include "features/quran/printed/views/mushaf_ayah_line_model.h"

#include "core/async/when_finished.h"
#include "core/platform/reduced_motion.h"
#include "core/theme/app_colors.h"
#include "features/quran/printed/printed_baselines.h"
#include "features/quran/printed/views/mushaf_ayah_line_geometry.h"
#include "features/quran/printed/views/printed_row_geometry.h"
#include "features/quran/printed/views/printed_word_item.h"

#include <algorithm>

namespace sq {

namespace {

QString joinedPositions(const QList<int>& list)
{
    QStringList parts;
    for (int n : list)
        parts.append(QString::number(n));
    return parts.join(u',');
}

} // namespace

MushafAyahLineModel::MushafAyahLineModel(QObject* parent)
    : QObject(parent)
{
}

void MushafAyahLineModel::componentComplete()
{
    // Between classBegin() and this point the setters only store values, so all the initial
    // properties cost one build. m_complete starts true, so a model whose classBegin() is never
    // called builds on every change.
    m_complete = true;
    measure();
    build();
}

QVariant MushafAyahLineModel::wordIndexValue() const
{
    return m_index ? QVariant::fromValue(m_index) : QVariant();
}

void MushafAyahLineModel::setWordIndexValue(const QVariant& value)
{
    // A value of another type clears the index, and the strip then builds empty.
    setWordIndex(value.canConvert<MushafWordIndexPtr>() ? value.value<MushafWordIndexPtr>() : nullptr);
}

void MushafAyahLineModel::setWordIndex(MushafWordIndexPtr index)
{
    if (m_index == index)
        return;
    m_index = std::move(index);
    emit wordIndexChanged();
    if (m_complete) {
        measure();
        build();
    }
}

void MushafAyahLineModel::setWords(const QList<int>& words)
{
    if (m_words == words)
        return;
    m_words = words;
    emit configChanged();
    if (m_complete)
        build();
}

void MushafAyahLineModel::setSelected(const QList<int>& selected)
{
    if (m_selected == selected)
        return;
    const bool moved = joinedPositions(m_selected) != joinedPositions(selected);
    m_selected = selected;
    emit selectedChanged();
    if (m_complete) {
        build();
        // Sent after build(), so that a listener scrolling to the selection reads selectedStart
        // and selectedWidth of the new layout, not the old one.
        if (moved)
            emit selectionMoved();
    }
}

void MushafAyahLineModel::setWordCount(int count)
{
    if (m_wordCount == count)
        return;
    m_wordCount = count;
    emit configChanged();
    if (m_complete)
        build();
}

void MushafAyahLineModel::setStretch(double stretch)
{
    if (m_stretch == stretch)
        return;
    m_stretch = stretch;
    emit configChanged();
    if (m_complete)
        build();
}

void MushafAyahLineModel::setAccent(const QColor& accent)
{
    if (m_accent == accent)
        return;
    m_accent = accent;
    emit configChanged();
    if (m_complete)
        build();
}

void MushafAyahLineModel::setDark(bool dark)
{
    if (m_dark == dark)
        return;
    m_dark = dark;
    emit configChanged();
    if (m_complete)
        build();
}

double MushafAyahLineModel::horizontalScale() const
{
    return printed::lineHorizontalScale(m_stretch);
}

double MushafAyahLineModel::verticalScale() const
{
    return printed::lineVerticalScale();
}

QColor MushafAyahLineModel::textColor() const
{
    return QColor::fromRgba(m_dark ? 0xFFEFE9DCu : 0xFF1F1B14u);
}

QColor MushafAyahLineModel::stripColor() const
{
    QColor c = Qt::white;
    c.setAlphaF(m_dark ? 0.05f : 0.7f);
    return c;
}

QColor MushafAyahLineModel::selectedColor() const
{
    // The strip's translucent white over the chrome's card, read when the strip builds.
    const QColor card = AppColors::current().card();
    // White at alpha a over a card channel c gives c × (1 - a) + a: a dark card at 0.2 under a =
    // 0.05 becomes about 0.24. The accent is matched against this opaque ground because the
    // strip's own colour is translucent.
    const double a = stripColor().alphaF();
    const QColor ground = QColor::fromRgbF(float(card.redF() * (1 - a) + a), float(card.greenF() * (1 - a) + a),
                                           float(card.blueF() * (1 - a) + a));
    return printed::legibleOn(m_accent.isValid() ? m_accent : textColor(), ground, m_dark);
}

bool MushafAyahLineModel::reducedMotion() const
{
    return ReducedMotion::enabled();
}

void MushafAyahLineModel::measure()
{
    if (!m_index)
        return;
    const int page = m_index->words().page;
    // With known baselines the build() that follows each measure() call reads them already, so no
    // second build is needed.
    if (PrintedBaselines::known(page))
        return;
    const MushafWordIndexPtr measured = m_index;
    whenFinished(this, PrintedBaselines::load(page), [measured](MushafAyahLineModel& self, QFuture<void>) {
        // The index may have been replaced during the load. The result counts only if the current
        // index is for the same page, even when it is another object; for a different page its own
        // measure() has taken over.
        if (self.m_index && self.m_index->words().page == measured->words().page)
            self.build();
    });
}

void MushafAyahLineModel::build()
{
    // Everything is reset first, so a missing index or ink map leaves an empty strip with no
    // ellipses and a selectedStart of -1, still announced by layoutChanged.
    m_placed.clear();
    m_lineWidth = 0;
    m_baselineAt = 0;
    m_before = false;
    m_after = false;
    m_selectedStart = -1;
    m_selectedWidth = 0;
    if (m_index && m_index->inkMap()) {
        const QSizeF canvas = m_index->inkMap()->canvas;
        QList<int> shown;
        QList<printed::LineWordInput> inputs;
        for (int position : m_words) {
            // Out-of-range positions are dropped from both lists together. The placing loop below
            // pairs shown[i] with places.words[i], so the two must stay the same length and order.
            if (position < 0 || position >= m_index->size())
                continue;
            shown.append(position);
            inputs.append({m_index->boundsOf(position), m_index->lineOf(position)});
        }
        const printed::LinePlaces places = printed::layLineWords(inputs, canvas.width(), m_stretch);
        m_lineWidth = places.width;
        m_baselineAt = printed::baselineAtFor(canvas.height());
        // The first in the order of m_selected, not the first along the line: with 7, 5 selected,
        // the word at position 7 sets selectedStart.
        const int firstSelected = m_selected.isEmpty() ? -1 : m_selected.first();
        for (qsizetype i = 0; i < shown.size(); ++i) {
            Word word;
            word.position = shown[i];
            word.number = (*m_index)[shown[i]].key.word;
            word.width = places.words[i].width;
            word.x = places.width - places.words[i].start - word.width;
            word.base = PrintedBaselines::baseOf(*m_index, shown[i]);
            word.selected = m_selected.contains(shown[i]);
            if (shown[i] == firstSelected) {
                m_selectedStart = word.x;
                m_selectedWidth = word.width;
            }
            m_placed.append(word);
        }
        if (!m_placed.isEmpty()) {
            // Judged by the words that were really placed: numbers 3 to 5 of an 8-word ayah
            // continue on both sides. With the default word count of 0 the strip never continues
            // after.
            m_before = printed::lineContinuesBefore(m_placed.first().number);
            m_after = printed::lineContinuesAfter(m_placed.last().number, m_wordCount);
        }
    }
    emit layoutChanged();
}

QVariantList MushafAyahLineModel::items() const
{
    QVariantList out;
    for (const Word& word : m_placed) {
        QVariantMap map;
        map.insert(QStringLiteral("position"), word.position);
        map.insert(QStringLiteral("number"), word.number);
        map.insert(QStringLiteral("x"), word.x);
        map.insert(QStringLiteral("width"), word.width);
        map.insert(QStringLiteral("base"), word.base);
        map.insert(QStringLiteral("selected"), word.selected);
        out.append(map);
    }
    return out;
}

} // namespace sq

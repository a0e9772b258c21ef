/*
 * Turns the paragraph's properties into HTML in two stages, so that cheap changes stay cheap.
 * Inputs that shape the text go through inputChanged() to rebuild(), which makes m_text and then
 * calls rewrap(); a new alignment calls rewrap() alone. Until componentComplete() the setters only
 * store and notify, so setting many properties at creation costs one build. Taps are looked up in
 * m_text, the same value the shown HTML came from.
 */
#include "features/mawsuah/blocks/mawsuah_paragraph_state.h"

#include "features/mawsuah/blocks/mawsuah_block_values.h"

namespace sq {

MawsuahParagraphState::MawsuahParagraphState(QObject* parent) : QObject(parent) {}

void MawsuahParagraphState::setRuns(const QVariant& runs)
{
    // Lists are compared by buffer and size, not by content: equal runs in another buffer count as
    // new. m_runs shares the buffer it compares with, so its address can't be reused meanwhile.
    MawsuahRuns list = mawsuahRunsOf(runs);
    // The same list is the same text: a list handed on again rebuilds nothing.
    if (list.constData() == m_runs.constData() && list.size() == m_runs.size())
        return;
    m_runsValue = runs;
    m_runs = std::move(list);
    inputChanged();
}

void MawsuahParagraphState::setChrome(const MushafChrome& chrome)
{
    if (chrome == m_inputs.chrome)
        return;
    m_inputs.chrome = chrome;
    inputChanged();
}

void MawsuahParagraphState::setFontSize(double size)
{
    if (qFuzzyCompare(size, m_inputs.fontSize))
        return;
    m_inputs.fontSize = size;
    inputChanged();
}

void MawsuahParagraphState::setLineHeight(double height)
{
    if (qFuzzyCompare(height, m_inputs.lineHeight))
        return;
    m_inputs.lineHeight = height;
    inputChanged();
}

void MawsuahParagraphState::setHighlight(const QString& highlight)
{
    if (highlight == m_inputs.highlight)
        return;
    m_inputs.highlight = highlight;
    inputChanged();
}

void MawsuahParagraphState::setHafsScript(bool hafs)
{
    if (hafs == m_inputs.hafsScript)
        return;
    m_inputs.hafsScript = hafs;
    inputChanged();
}

void MawsuahParagraphState::setEasternNumerals(bool eastern)
{
    if (eastern == m_inputs.easternNumerals)
        return;
    m_inputs.easternNumerals = eastern;
    inputChanged();
}

void MawsuahParagraphState::setAlign(const QString& align)
{
    if (align == m_align)
        return;
    m_align = align;
    if (m_complete)
        rewrap();
}

void MawsuahParagraphState::setFootnotes(bool on)
{
    // Only what a tap does: the text stays.
    if (on == m_footnotes)
        return;
    m_footnotes = on;
    emit inputsChanged();
}

void MawsuahParagraphState::inputChanged()
{
    // Sent before the rebuild: a handler of inputsChanged still reads the old html, one of
    // htmlChanged the new.
    emit inputsChanged();
    if (m_complete)
        rebuild();
}

void MawsuahParagraphState::componentComplete()
{
    m_complete = true;
    rebuild();
}

void MawsuahParagraphState::rebuild()
{
    // The old target table goes with the old text.
    m_text = buildMawsuahSpans(m_inputs, m_runs);
    // Counted here and not in rewrap(), so an alignment change leaves buildCount as it was.
    ++m_builds;
    rewrap();
}

void MawsuahParagraphState::rewrap()
{
    m_html = m_text.html(m_align);
    emit htmlChanged();
}

bool MawsuahParagraphState::isTarget(const QString& link) const
{
    return m_text.targetOf(link) != nullptr;
}

void MawsuahParagraphState::tap(const QString& link)
{
    const MawsuahTapTarget* target = m_text.targetOf(link);
    if (!target)
        return;
    if (const auto* citation = std::get_if<MawsuahCitation>(target)) {
        // The map holds copies, so a handler may set new runs, which replaces m_text and the
        // target in it.
        emit citationTapped({{QStringLiteral("surah"), citation->surah},
                             {QStringLiteral("ayah"), citation->ayah},
                             {QStringLiteral("label"), citation->label}});
    } else if (m_footnotes) {
        emit footnoteTapped(std::get<int>(*target));
    }
}

} // namespace sq

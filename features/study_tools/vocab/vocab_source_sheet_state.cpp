/*
 * Holds the source sheet's choices until it closes: a source, kept as its position in the list,
 * and a round size. Both are set up from the preset and then change through setters that drop
 * invalid or unchanged values, so `changed` means a real change. Starting and dismissing share one
 * closed flag, which limits the sheet to a single outcome.
 */
#include "features/study_tools/vocab/vocab_source_sheet_state.h"

#include "core/numerals/numerals.h"
#include "features/study_tools/vocab/vocab_copy.h"

#include <QtCore/QVariantMap>

#include <algorithm>

namespace sq {

using namespace Qt::Literals::StringLiterals;

namespace {

QString rowTitle(VocabSourceKind kind)
{
    switch (kind) {
    case VocabSourceKind::ward:
        return u"وِردك اليوم"_s;
    case VocabSourceKind::page:
        return u"هذه الصفحة"_s;
    case VocabSourceKind::juz:
        return u"هذا الجزء"_s;
    }
    return {};
}

} // namespace

// `m_selected` is worked out from the member because the parameter has been moved from by then;
// this relies on `m_sources` being declared before it.
VocabSourceSheetState::VocabSourceSheetState(QList<VocabSource> sources, VocabMemory memory, VocabLastChoice preset,
                                             QObject* parent)
    : QObject(parent)
    , m_sources(std::move(sources))
    , m_memory(std::move(memory))
    , m_selected(initialSelection(m_sources, preset.kind))
    , m_size(preset.count)
{
}

std::optional<int> VocabSourceSheetState::initialSelection(const QList<VocabSource>& sources, VocabSourceKind preset)
{
    // A source without items counts as absent, so a preset ward with no words falls through to the
    // page.
    const auto withItems = [&](VocabSourceKind kind) -> std::optional<int> {
        for (int i = 0; i < sources.size(); ++i) {
            if (sources[i].kind == kind && !sources[i].items.isEmpty())
                return i;
        }
        return std::nullopt;
    };
    if (const std::optional<int> chosen = withItems(preset))
        return chosen;
    if (const std::optional<int> page = withItems(VocabSourceKind::page))
        return page;
    for (int i = 0; i < sources.size(); ++i) {
        if (!sources[i].items.isEmpty())
            return i;
    }
    return std::nullopt;
}

QVariantList VocabSourceSheetState::rows() const
{
    QVariantList out;
    for (int i = 0; i < m_sources.size(); ++i) {
        const VocabSource& source = m_sources[i];
        const bool enabled = !source.items.isEmpty();
        out.append(QVariantMap{{u"title"_s, rowTitle(source.kind)},
                               {u"detail"_s, source.detail},
                               {u"count"_s, enabled ? VocabCopy::words(int(source.items.size())) : QString()},
                               {u"enabled"_s, enabled},
                               {u"selected"_s, m_selected == i}});
    }
    return out;
}

QVariantList VocabSourceSheetState::sizes() const
{
    QVariantList out;
    for (int value : VocabLastChoice::kCounts)
        out.append(QVariantMap{{u"value"_s, value},
                               {u"label"_s, formatNumerals(QString::number(value))},
                               {u"spoken"_s, VocabCopy::words(value)},
                               {u"selected"_s, value == m_size}});
    return out;
}

// Looks at the selected source alone, and one missed item is enough.
bool VocabSourceSheetState::startsWithMissed() const
{
    if (!m_selected)
        return false;
    for (const VocabItem& item : m_sources[*m_selected].items) {
        if (m_memory.missed(item))
            return true;
    }
    return false;
}

void VocabSourceSheetState::select(int row)
{
    // Refusing empty sources here keeps `canStart()` from allowing a round without words.
    if (row < 0 || row >= m_sources.size() || m_sources[row].items.isEmpty() || m_selected == row)
        return;
    m_selected = row;
    emit changed();
}

void VocabSourceSheetState::setSize(int size)
{
    // A size outside `kCounts` would leave no entry of `sizes()` marked as selected.
    if (size == m_size || !std::ranges::count(VocabLastChoice::kCounts, size))
        return;
    m_size = size;
    emit changed();
}

void VocabSourceSheetState::start()
{
    if (!m_selected || m_closed)
        return;
    // Set before the signal, so a dismissal triggered while `chosen` is being handled does
    // nothing.
    m_closed = true;
    emit chosen(*m_selected, m_size);
}

void VocabSourceSheetState::dismiss()
{
    if (m_closed)
        return;
    m_closed = true;
    emit dismissed();
}

} // namespace sq

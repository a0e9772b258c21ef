/*
 * Keeps a drawing plan in step with the words, flags and colour that QML sets. Each setter ignores
 * an equal value, otherwise announces the input and rebuilds the whole plan; a chrome change
 * rebuilds it as well. A second type offers the two mark colours on their own.
 */
#include "features/tasmee/marks/tasmee_marked_ayah_state.h"

#include "core/theme/app_colors.h"

namespace sq {

// The alert colour here is only a starting value: a chrome change renews the missed colour, while
// this one changes only through setColour.
TasmeeMarkedAyahState::TasmeeMarkedAyahState(QObject* parent)
    : QObject(parent)
    , m_colour(tasmeeAlertColour(AppColors::current()))
{
    connect(AppColors::instance(), &AppColors::chromeChanged, this, &TasmeeMarkedAyahState::replan);
    replan();
}

void TasmeeMarkedAyahState::setWords(const QStringList& words)
{
    if (words == m_words)
        return;
    m_words = words;
    emit inputsChanged();
    replan();
}

void TasmeeMarkedAyahState::setFlaggedWords(const QList<int>& positions)
{
    if (positions == m_flagged)
        return;
    m_flagged = positions;
    emit inputsChanged();
    replan();
}

void TasmeeMarkedAyahState::setMissedWords(const QList<int>& positions)
{
    if (positions == m_missed)
        return;
    m_missed = positions;
    emit inputsChanged();
    replan();
}

void TasmeeMarkedAyahState::setColour(const QColor& colour)
{
    if (colour == m_colour)
        return;
    m_colour = colour;
    emit inputsChanged();
    replan();
}

// The plan and the revision are both in place before the signal goes out, since bindings that call
// colourOf are evaluated again because revision changed.
void TasmeeMarkedAyahState::replan()
{
    m_missedColour = tasmeeMissedColour(AppColors::current());
    m_plan = tasmeeMarkedAyahPlan(m_words, QSet<int>(m_flagged.cbegin(), m_flagged.cend()),
                                  QSet<int>(m_missed.cbegin(), m_missed.cend()), m_colour, m_missedColour);
    ++m_revision;
    emit planChanged();
}

QVariant TasmeeMarkedAyahState::colourOf(int number) const
{
    const std::optional<QColor> colour = m_plan.colourOf(number);
    return colour ? QVariant::fromValue(*colour) : QVariant();
}

bool TasmeeMarkedAyahState::flaggedAt(int position) const { return m_flagged.contains(position); }

bool TasmeeMarkedAyahState::missedAt(int position) const { return m_missed.contains(position); }

TasmeeMarkColours::TasmeeMarkColours(QObject* parent)
    : QObject(parent)
{
    connect(AppColors::instance(), &AppColors::chromeChanged, this, &TasmeeMarkColours::changed);
}

QColor TasmeeMarkColours::alert() const { return tasmeeAlertColour(AppColors::current()); }

QColor TasmeeMarkColours::missed() const { return tasmeeMissedColour(AppColors::current()); }

} // namespace sq

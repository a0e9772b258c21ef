/*
 * Keeps a snapshot of the last study place and the number of saved ones, rebuilt whole at
 * construction and on each revision of the marks. Opening the last place asks the marks again,
 * because the snapshot is a row for display and not the place itself.
 */
#include "features/study_tools/places/study_hub_marks_state.h"

#include "core/async/clock.h"
#include "core/numerals/numerals.h"
#include "core/study_marks/study_marks.h"
#include "features/study_tools/places/study_place_rules.h"

namespace sq {

using namespace Qt::Literals::StringLiterals;

StudyHubMarksState::StudyHubMarksState(QObject* parent)
    : QObject(parent),
      m_ports(StudyPlacesViewPorts::current())
{
    if (m_ports.marks)
        connect(m_ports.marks, &StudyMarks::revisionChanged, this, &StudyHubMarksState::refresh);
    refresh();
}

QString StudyHubMarksState::savedLine() const
{
    return formatNumerals(studySavedEntryLine(m_savedCount));
}

void StudyHubMarksState::refresh()
{
    // Cleared first, so a last place that is gone leaves hasLast false instead of the old row.
    m_last.clear();
    m_savedCount = 0;
    if (m_ports.marks) {
        if (const std::optional<StudyPlace> last = m_ports.marks->last())
            m_last = studyPlaceRow(*last, m_ports.clock ? m_ports.clock->now() : QDateTime::currentDateTime());
        m_savedCount = int(m_ports.marks->saved().size());
    }
    emit changed();
}

void StudyHubMarksState::openLast(QQuickItem* context)
{
    if (!m_ports.marks || !m_ports.open)
        return;
    if (const std::optional<StudyPlace> last = m_ports.marks->last())
        m_ports.open(context, *last);
}

bool StudyHubMarksState::openSaved(QObject* context)
{
    if (m_ports.markOpened)
        m_ports.markOpened(u"study.saved"_s);
    // The badge is already marked by now, whatever the push answers; without a push port the
    // answer is false.
    return m_ports.push && m_ports.push(u"StudySavedScreen"_s, {{u"initialTab"_s, 0}}, context);
}

} // namespace sq

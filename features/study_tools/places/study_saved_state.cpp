/*
 * Feeds the saved places screen two lists, the saved places grouped by tool and the recent ones.
 * Constructing the state loads the marks, and refresh() rebuilds both lists on each revision;
 * removing, noting and clearing act on the marks and leave the lists to that signal. A place is
 * named by its id and looked up in the marks again at each call. Removing a tafsir place also
 * changes the reader's own list in the preferences, and the undo reverses both.
 */
#include "features/study_tools/places/study_saved_state.h"

#include "core/async/clock.h"
#include "core/prefs/preference_store.h"
#include "core/study_marks/study_marks.h"
#include "features/study_tools/places/study_place_rules.h"

#include <QtCore/QPointer>
#include <QtQuick/QQuickItem>

namespace sq {

using namespace Qt::Literals::StringLiterals;

namespace {

// The tafsir reader keeps its own list of saved ayahs; a tafsir place follows it both ways.
void setTafsirMark(PreferenceStore* prefs, const StudyPlace& place, bool marked)
{
    const std::optional<TafsirPlaceMark> mark = tafsirPlaceMark(place);
    // A place of another tool has no mark, so callers need not check the tool first. The store can
    // also be null when an undo runs after it is gone.
    if (!mark || !prefs)
        return;
    const QStringList marks = prefs->getStringList(mark->key).value_or(QStringList());
    prefs->setStringList(mark->key, marked ? tafsirMarksWith(marks, mark->ayahId) : tafsirMarksWithout(marks, mark->ayahId));
}

} // namespace

StudySavedState::StudySavedState(QObject* parent)
    : QObject(parent),
      m_ports(StudyPlacesViewPorts::current())
{
    if (m_ports.marks) {
        // Connected before load(), so a revision announced during the load is not missed. The
        // refresh() below fills the lists when the marks were loaded already.
        connect(m_ports.marks, &StudyMarks::revisionChanged, this, &StudySavedState::refresh);
        m_ports.marks->load();
    }
    refresh();
}

void StudySavedState::setTab(int tab)
{
    // Anything but 1 becomes 0 before the comparison, so 5 or -1 selects the first tab and signals
    // only if that is a change.
    tab = tab == 1 ? 1 : 0;
    if (tab == m_tab)
        return;
    m_tab = tab;
    emit tabChanged();
}

bool StudySavedState::loaded() const
{
    return m_ports.marks && m_ports.marks->isLoaded();
}

int StudySavedState::savedCount() const
{
    return loaded() ? int(m_ports.marks->saved().size()) : 0;
}

void StudySavedState::refresh()
{
    m_groups.clear();
    m_recent.clear();
    if (loaded()) {
        // One moment serves the whole pass, so the ages in all rows are measured from the same
        // time.
        const QDateTime now = m_ports.clock ? m_ports.clock->now() : QDateTime::currentDateTime();
        for (const StudyPlaceGroup& group : studyPlaceGroups(m_ports.marks->saved())) {
            QVariantMap entry = studyToolLookMap(group.tool);
            QVariantList rows;
            for (const StudyPlace& place : group.places)
                rows.append(studyPlaceRow(place, now));
            entry.insert(u"tool"_s, group.tool);
            entry.insert(u"count"_s, int(group.places.size()));
            entry.insert(u"places"_s, rows);
            m_groups.append(entry);
        }
        for (const StudyPlace& place : m_ports.marks->recent())
            m_recent.append(studyPlaceRow(place, now));
    }
    emit changed();
}

// Returns a copy, which remove() still needs after the place has left the marks.
std::optional<StudyPlace> StudySavedState::savedPlace(const QString& id) const
{
    if (!loaded())
        return std::nullopt;
    for (const StudyPlace& place : m_ports.marks->saved())
        if (place.id() == id)
            return place;
    return std::nullopt;
}

void StudySavedState::open(const QString& id, bool recent, QQuickItem* context)
{
    if (!loaded() || !m_ports.open)
        return;
    // The local list keeps the place alive while the port runs, even if opening it changes the
    // marks.
    const QList<StudyPlace> places = recent ? m_ports.marks->recent() : m_ports.marks->saved();
    for (const StudyPlace& place : places) {
        if (place.id() == id) {
            m_ports.open(context, place);
            return;
        }
    }
}

void StudySavedState::remove(const QString& id, QQuickItem* context)
{
    const std::optional<StudyPlace> place = savedPlace(id);
    if (!place)
        return;
    // Must be read before the removal, while the place still has an index: the third saved place
    // gives 2, and the undo hands that 2 back to restore().
    const int position = int(m_ports.marks->saved().indexOf(*place));
    m_ports.marks->remove(id);
    setTafsirMark(m_ports.prefs, *place, false);
    // Without a context or a toast port the removal stands and no undo is offered.
    if (!context || !m_ports.toast)
        return;
    ToastRequest request;
    request.message = QString::fromUtf16(kRemovedText);
    request.icon = 0xF02E;
    request.actionLabel = QString::fromUtf16(kUndoText);
    // The undo may outlive the screen, as long as its toast shows.
    request.onAction = [marks = QPointer<StudyMarks>(m_ports.marks), prefs = QPointer<PreferenceStore>(m_ports.prefs),
                        place = *place, position] {
        // The callback holds guarded pointers and its own copy of the place instead of this state,
        // so it does not depend on the state still existing. Each pointer turns null when its
        // object is destroyed, and that half of the undo is then skipped.
        if (marks)
            marks->restore(place, position);
        setTafsirMark(prefs, place, true);
    };
    m_ports.toast(context, std::move(request));
}

void StudySavedState::setNote(const QString& id, const QString& note)
{
    if (m_ports.marks)
        m_ports.marks->setNote(id, note);
}

void StudySavedState::clearRecent()
{
    if (m_ports.marks)
        m_ports.marks->clearRecent();
}

// Lets the view judge a text by the same count that noteLength() shows: 140 characters fit, 141 do
// not.
bool StudySavedState::noteFits(const QString& text) const
{
    return studyNoteFits(text);
}

int StudySavedState::noteLength(const QString& text) const
{
    return studyNoteLength(text);
}

} // namespace sq

#pragma once

// The saved and recent study places' screen: it loads the study marks when made, then shows
// the saved places grouped by tool and the recent ones, rebuilt on every change of the marks.
// A saved place's note is set here and a removal can be undone from its toast while it shows.

#include "features/study_tools/places/study_place_rows.h"

#include <QtCore/QObject>
#include <QtCore/QVariantList>
#include <QtQml/qqmlregistration.h>
#include <QtQuick/QQuickItem>


namespace sq {

class StudySavedState : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    // 0: the saved places, 1: the recent ones.
    Q_PROPERTY(int tab READ tab WRITE setTab NOTIFY tabChanged)
    Q_PROPERTY(bool loaded READ loaded NOTIFY changed)
    Q_PROPERTY(int savedCount READ savedCount NOTIFY changed)
    // {tool, toolTitle, icon, iconRegular, glyph, hasColor, color, count, places: [rows]}.
    Q_PROPERTY(QVariantList groups READ groups NOTIFY changed)
    Q_PROPERTY(QVariantList recent READ recent NOTIFY changed)

public:
    static constexpr char16_t kRemovedText[] = u"أُزيل من المحفوظات";
    static constexpr char16_t kUndoText[] = u"تراجع";

    explicit StudySavedState(QObject* parent = nullptr);

    int tab() const { return m_tab; }
    void setTab(int tab);
    bool loaded() const;
    int savedCount() const;
    QVariantList groups() const { return m_groups; }
    QVariantList recent() const { return m_recent; }

    // A saved (or, with `recent`, a recent) place in its tool.
    Q_INVOKABLE void open(const QString& id, bool recent, QQuickItem* context);
    // Removes the saved place, forgets its ayah in the tafsir reader's list, and offers the
    // undo in a toast over the context when it is still shown.
    Q_INVOKABLE void remove(const QString& id, QQuickItem* context);
    // The note trimmed; a blank one removes it.
    Q_INVOKABLE void setNote(const QString& id, const QString& note);
    Q_INVOKABLE void clearRecent();
    Q_INVOKABLE bool noteFits(const QString& text) const;
    Q_INVOKABLE int noteLength(const QString& text) const;

signals:
    void tabChanged();
    void changed();

private:
    void refresh();
    std::optional<StudyPlace> savedPlace(const QString& id) const;

    StudyPlacesViewPorts m_ports;
    int m_tab = 0;
    QVariantList m_groups;
    QVariantList m_recent;
};

} // namespace sq

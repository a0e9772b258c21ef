#pragma once

// The top of the study tools hub: the last study place to go on from, and the entry to the
// saved places with their count. It shows the study marks as they are and never loads them
// (until a study reader or the saved screen does, there is no last place and no count).

#include "features/study_tools/places/study_place_rows.h"

#include <QtCore/QObject>
#include <QtCore/QPointer>
#include <QtCore/QVariantMap>
#include <QtQml/qqmlregistration.h>
#include <QtQuick/QQuickItem>


namespace sq {

class StudyHubMarksState : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(bool hasLast READ hasLast NOTIFY changed)
    // The last place as a row (studyPlaceRow).
    Q_PROPERTY(QVariantMap last READ last NOTIFY changed)
    Q_PROPERTY(int savedCount READ savedCount NOTIFY changed)
    // Under the entry's title, through the numerals formatter.
    Q_PROPERTY(QString savedLine READ savedLine NOTIFY changed)

public:
    explicit StudyHubMarksState(QObject* parent = nullptr);

    bool hasLast() const { return !m_last.isEmpty(); }
    QVariantMap last() const { return m_last; }
    int savedCount() const { return m_savedCount; }
    QString savedLine() const;

    // The last place in its tool, or the toast that it cannot be opened.
    Q_INVOKABLE void openLast(QQuickItem* context);
    // Marks the saved places' badge opened and pushes the saved screen at its first tab.
    Q_INVOKABLE bool openSaved(QObject* context);

signals:
    void changed();

private:
    void refresh();

    StudyPlacesViewPorts m_ports;
    QVariantMap m_last;
    int m_savedCount = 0;
};

} // namespace sq

#pragma once

// The reader's page overview as the rest of the application sees it: one process-wide value
// (ground colour, progress t) that the reader publishes while its overview opens and closes,
// and the blend every background beside the page passes its colour through.

#include <QtCore/QObject>
#include <QtGui/QColor>
#include <QtQml/qqmlregistration.h>

class QJSEngine;
class QQmlEngine;

namespace sq {

struct ReaderOverviewValue
{
    QColor ground = Qt::transparent;
    double t = 0;
    bool operator==(const ReaderOverviewValue&) const = default;
};

// The colour t of the way from a to b, each of the four channels on a straight line.
QColor lerpColour(const QColor& a, const QColor& b, double t);

// The colour moved toward the ground by t (a straight interpolation of the four channels);
// the colour itself while t is 0, whatever the ground.
QColor readerOverviewBlend(const QColor& colour, const ReaderOverviewValue& overview);

// QML: the singleton ReaderOverview (ground, t, blend(colour, ground, t)).
class ReaderOverview : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(QColor ground READ ground NOTIFY changed)
    Q_PROPERTY(double t READ t NOTIFY changed)

public:
    static ReaderOverview& instance();
    static ReaderOverview* create(QQmlEngine*, QJSEngine*);

    ReaderOverviewValue value() const { return m_value; }
    QColor ground() const { return m_value.ground; }
    double t() const { return m_value.t; }
    // t is kept within 0..1; an equal value notifies nobody.
    void publish(const QColor& ground, double t);

    // Bindings pass ground and t themselves, so they follow the overview.
    Q_INVOKABLE static QColor blend(const QColor& colour, const QColor& ground, double t)
    {
        return readerOverviewBlend(colour, {ground, t});
    }
    // For tests and the gallery.
    Q_INVOKABLE void publishForTesting(const QColor& ground, double t) { publish(ground, t); }

signals:
    void changed();

private:
    ReaderOverview() = default;
    ReaderOverviewValue m_value;
};

} // namespace sq

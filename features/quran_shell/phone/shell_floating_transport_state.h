#pragma once

// Where the phone layout's mini player floats and whether it follows playback. Its shown
// fraction t jumps to 1 or 0 whenever it becomes visible or not (that happens only as the
// mushaf tab is left or entered), so it comes and goes at once; its lane's bottom sits
// lift - (1 - easeOutCubic(t)) x (96 + lift) above the window's bottom. It is live (its bar
// follows the audio state) except when t rests at 0 while not visible, out of layout then,
// and it takes no pointers while not visible. Without an audio service it shows nothing.
// QML: ShellFloatingTransportState, inside ShellFloatingTransport.

#include <QtCore/QObject>
#include <QtCore/QPointer>
#include <QtQml/QQmlParserStatus>
#include <QtQml/qqmlregistration.h>

namespace sq {

class ShellFloatingTransportState : public QObject, public QQmlParserStatus
{
    Q_OBJECT
    QML_ELEMENT
    Q_INTERFACES(QQmlParserStatus)
    Q_PROPERTY(bool visible READ visible WRITE setVisible NOTIFY visibleChanged)
    Q_PROPERTY(bool onMushafTab READ onMushafTab WRITE setOnMushafTab NOTIFY onMushafTabChanged)
    Q_PROPERTY(double lift READ lift WRITE setLift NOTIFY placementChanged)
    // The owner of the shared expanded flag; another owner rebuilds the lane.
    Q_PROPERTY(QObject* expandedOwner READ expandedOwner WRITE setExpandedOwner NOTIFY laneGenerationChanged)
    // The registered audio service when made; null shows nothing.
    Q_PROPERTY(QObject* service READ service WRITE setService NOTIFY serviceChanged)
    Q_PROPERTY(double t READ t NOTIFY placementChanged)
    Q_PROPERTY(bool live READ live NOTIFY liveChanged)
    Q_PROPERTY(double bottom READ bottom NOTIFY placementChanged)
    Q_PROPERTY(bool inLayout READ inLayout NOTIFY placementChanged)
    Q_PROPERTY(bool acceptsPointers READ visible NOTIFY visibleChanged)
    Q_PROPERTY(int laneGeneration READ laneGeneration NOTIFY laneGenerationChanged)

public:
    // How far below the window's bottom edge the lane waits while out of view.
    static constexpr double kOffstage = 96;

    explicit ShellFloatingTransportState(QObject* parent = nullptr);

    // The lane's bottom above the window's bottom at shown fraction t.
    static double bottomAt(double t, double lift);

    bool visible() const { return m_visible; }
    void setVisible(bool visible);
    bool onMushafTab() const { return m_onMushafTab; }
    void setOnMushafTab(bool on);
    double lift() const { return m_lift; }
    void setLift(double lift);
    QObject* expandedOwner() const { return m_expandedOwner; }
    void setExpandedOwner(QObject* owner);
    QObject* service() const { return m_service; }
    void setService(QObject* service);

    double t() const { return m_t; }
    bool live() const { return m_live; }
    double bottom() const { return bottomAt(m_t, m_lift); }
    bool inLayout() const { return !(m_t == 0 && !m_visible); }
    int laneGeneration() const { return m_laneGeneration; }

    // Made outside QML: t and the live flag follow the visibility given so far.
    void begin();

    void classBegin() override {}
    void componentComplete() override { begin(); }

signals:
    void visibleChanged();
    void onMushafTabChanged();
    void placementChanged();
    void liveChanged();
    void laneGenerationChanged();
    void serviceChanged();

private:
    void setT(double t);
    void setLive(bool live);

    bool m_visible = false;
    bool m_onMushafTab = false;
    double m_lift = 0;
    QPointer<QObject> m_expandedOwner;
    QPointer<QObject> m_service;
    double m_t = 0;
    bool m_live = false;
    bool m_begun = false;
    int m_laneGeneration = 0;
};

} // namespace sq

#pragma once

// How open the band's control section is (0 collapsed, 1 open), as taps, drags and flings
// move it. The view animates `reveal` when asked (animateRequested) and reports the drag; the
// rules live here. `expanded` is the host's requested state, shared with it.

#include <QtCore/QObject>
#include <QtQml/qqmlregistration.h>

namespace sq {

class PlayerBandReveal : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(double reveal READ reveal WRITE setReveal NOTIFY revealChanged)
    Q_PROPERTY(bool expanded READ expanded WRITE setExpanded NOTIFY expandedChanged)
    Q_PROPERTY(bool expandable READ expandable WRITE setExpandable NOTIFY expandableChanged)
    Q_PROPERTY(bool dragging READ dragging NOTIFY draggingChanged)
    Q_PROPERTY(bool playing MEMBER m_playing)
    Q_PROPERTY(bool busy MEMBER m_busy)

public:
    static constexpr int kOpenMs = 320;
    static constexpr int kCloseMs = 260;
    static constexpr double kUnmeasuredSection = 96;
    static constexpr double kFling = 300;
    static constexpr double kDismissFling = 700;
    static constexpr double kDismissReveal = 0.02;

    enum class Toggle { open, close, runOpenAction };
    struct DragEnd
    {
        bool dismiss = false;
        bool expanded = false;
    };
    // What a tap does at this openness.
    static Toggle toggleOf(double reveal, bool expandable);
    // The openness after a vertical move (positive downward) over a section of this height.
    static double dragTo(double reveal, double dy, double sectionHeight);
    // Where a drag ends with velocity v (positive downward, 0 when none was reported).
    static DragEnd dragEndOf(double reveal, double v, bool playing, bool busy);

    explicit PlayerBandReveal(QObject* parent = nullptr);

    double reveal() const { return m_reveal; }
    void setReveal(double value);
    bool expanded() const { return m_expanded; }
    void setExpanded(bool on);
    bool expandable() const { return m_expandable; }
    void setExpandable(bool on);
    bool dragging() const { return m_dragging; }

    // The tap on the handle or the title line.
    Q_INVOKABLE void toggle();
    Q_INVOKABLE void dragStart();
    Q_INVOKABLE void dragUpdate(double dy, double sectionHeight);
    Q_INVOKABLE void dragEnd(double velocity);
    Q_INVOKABLE void dragCancel();
    // Animates towards what `expanded` asks (nothing while dragging).
    Q_INVOKABLE void follow();

signals:
    void revealChanged();
    void expandedChanged();
    void expandableChanged();
    void draggingChanged();
    // The view animates `reveal` to `target` over `ms` ("outCubic" opening, "inOutCubic" closing).
    void animateRequested(double target, int ms, const QString& easing);
    void stopAnimationRequested();
    void openRequested();
    void dismissRequested();

private:
    double m_reveal = 0;
    bool m_expanded = false;
    bool m_expandable = false;
    bool m_dragging = false;
    bool m_playing = false;
    bool m_busy = false;
    bool m_started = false;
};

} // namespace sq

#pragma once

// The reflow reader's two settings as process-wide observable values over the preference
// store: the reflow zoom, which turns the mode on from 1.1 and sets the size of the reflowed
// text, and whether the reflowed text follows the recitation. UI thread only.

#include <QtCore/QFuture>
#include <QtCore/QObject>
#include <QtCore/QString>

namespace sq {

class ReflowPrefs : public QObject
{
    Q_OBJECT
    Q_PROPERTY(double zoom READ zoom NOTIFY zoomChanged)
    Q_PROPERTY(bool on READ on NOTIFY zoomChanged)
    Q_PROPERTY(bool follow READ follow NOTIFY followChanged)

public:
    static constexpr double kOff = 1.0;
    static constexpr double kOnFrom = 1.1;
    static constexpr double kMost = 3.0;
    static inline const QString kZoomKey = QStringLiteral("reader_reflow_zoom");
    static inline const QString kFollowKey = QStringLiteral("reader_reflow_follow");

    static ReflowPrefs& instance();

    double zoom() const { return m_zoom; }
    bool on() const { return m_zoom >= kOnFrom; }
    bool follow() const { return m_follow; }

    // Reads both settings, once per process (a stored zoom clamped to 1..3, none as 1.0 and
    // follow as on); finished when read. A failing store is ignored. A value set before the
    // read finishes is kept.
    QFuture<void> load();
    Q_INVOKABLE void ensureLoaded() { load(); }

    // Below 1.1 the zoom becomes 1.0 (off), else it is rounded to the tenth (halves away from
    // zero) and kept within 1..3; NaN is ignored. An equal value neither notifies nor stores.
    // The value is published at once and stored after; every store writes the latest value,
    // so quick calls never leave an older one stored.
    Q_INVOKABLE void setZoom(double zoom);
    Q_INVOKABLE void setFollow(bool follow);
    // "×" and the zoom with one decimal, in the chosen digits.
    Q_INVOKABLE QString sizeText(double zoom) const;

    // Back to the state before any load or set (tests).
    static void resetForTesting();

signals:
    void zoomChanged();
    void followChanged();

private:
    ReflowPrefs() = default;
    void store(const QString& key);

    double m_zoom = kOff;
    bool m_follow = true;
    bool m_zoomSet = false;
    bool m_followSet = false;
    QFuture<void> m_load;
    bool m_loadStarted = false;
};

// "×" and the zoom with exactly one decimal, through formatNumerals.
QString reflowSizeText(double zoom);

} // namespace sq

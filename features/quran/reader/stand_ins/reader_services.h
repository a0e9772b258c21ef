#pragma once

// Stand-ins for the small services the reader screen subscribes to at its start, each with
// only what the screen calls. Their rooms replace them one by one:
// - TrayTools: the tray tools room's, included here for the reader's load.
// - ReflowPrefs: the reflow zoom ("reader_reflow_zoom").
// - SdqFullPageController and SdqFullPageArt: the full-page frame (no frame data, amount 0).
// - ReaderRoute: whether the reader's route is on top (the shell's route stack).


#include <QtGui/QColor>
#include <QtCore/QDate>
#include <QtCore/QFuture>
#include <QtCore/QHash>
#include <QtCore/QObject>
#include <QtCore/QSet>

#include "data/reading_stats/reading_stats_repository.h"
#include "features/quran/tray_tools/tray_tools.h"

#include <functional>

namespace sq {

class ReflowPrefs : public QObject
{
    Q_OBJECT
    Q_PROPERTY(double zoom READ zoom NOTIFY zoomChanged)

public:
    static constexpr double kOnFrom = 1.1;
    static ReflowPrefs& instance();

    double zoom() const { return m_zoom; }
    bool on() const { return m_zoom >= kOnFrom; }
    void setZoom(double zoom);
    // Reads "reader_reflow_zoom" (1.0 to 3.0).
    void load();

signals:
    void zoomChanged();

private:
    double m_zoom = 1.0;
};

class SdqFullPageController : public QObject
{
    Q_OBJECT
    Q_PROPERTY(double value READ value NOTIFY valueChanged)
    Q_PROPERTY(int restCount READ restCount NOTIFY restCountChanged)

public:
    explicit SdqFullPageController(bool always, QObject* parent = nullptr);

    // 0: the text body fills the view; the stand-in never frames.
    double value() const { return 0.0; }
    int restCount() const { return 0; }
    bool always() const { return m_always; }
    void setAlways(bool always) { m_always = always; }
    bool targetIsFullPage() const { return false; }

signals:
    void valueChanged();
    void restCountChanged();

private:
    bool m_always;
};

class SdqFullPageArt : public QObject
{
    Q_OBJECT
    Q_PROPERTY(int revision READ revision NOTIFY revisionChanged)

public:
    static SdqFullPageArt& instance();
    int revision() const { return 0; }
    // Starts loading the frame data; the stand-in has none.
    void data() {}
    void warm() { ++m_warmCalls; }
    int warmCalls() const { return m_warmCalls; }

signals:
    void revisionChanged();

private:
    int m_warmCalls = 0;
};

// Whether the reader's route is the current one, for its start-up offers (the route stack
// lives in the application): not while a modal route (a sheet, an alert) is open, nor while
// the program's root navigator, when it has said how to ask, has another route over the shell.
class ReaderRoute
{
public:
    static bool current();
    // True while the shell's route is on top of the root navigator.
    static void setShellOnTop(std::function<bool()> onTop);
};

} // namespace sq

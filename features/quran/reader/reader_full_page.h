#pragma once

// The reader's full-page frame: the screen's one SdqFullPageController (made at the start
// with the always-full-page setting, which it follows from then on), the frame art warmed
// 1500 ms after the first frame and again whenever the setting turns on, and the two
// questions the zoom rules ask: is there a frame here, and does a wheel or trackpad step
// belong to it.

#include "core/async/clock.h"
#include "features/quran/view/widgets/mushaf/mushaf_tick_source.h"

#include <QtCore/QList>
#include <QtCore/QObject>

#include <functional>
#include <memory>

namespace sq {

class SdqFullPageArt;
class SdqFullPageController;
class SettingsController;

class ReaderFullPage : public QObject
{
    Q_OBJECT

public:
    static constexpr qint64 kWarmMs = 1500;

    struct Ports
    {
        std::function<SettingsController*()> settings;
        std::function<bool()> mounted;
        std::function<void(std::function<void()>)> afterFrame;
        // The frame ticks; empty: Qt's animation timer.
        std::function<std::unique_ptr<MushafTickSource>()> ticks;
        std::function<bool()> spreadMode;
        std::function<int()> currentPage;
        std::function<bool()> overviewOpen;
        // Null: the process's art.
        SdqFullPageArt* art = nullptr;
    };

    ReaderFullPage(Ports ports, Clock& clock, QObject* parent = nullptr);
    ~ReaderFullPage() override;

    // Makes the controller, follows the setting, loads the table and warms the art after the
    // first frame.
    void start();
    // Disposes the controller.
    void tearDown();

    SdqFullPageController* controller() const { return m_controller.get(); }
    SdqFullPageArt& art() const;

    // A frame here: not while the frame always shows, nor before the table has loaded; in a
    // spread the current leaf's odd page, else its even page, has one; on a single page the
    // current page has one.
    bool here() const;
    // A wheel or trackpad zoom step for the frame: false with the overview open or no frame
    // here, else the controller's answer.
    bool nudge(double factor);
    void settleNudge();

signals:
    // The placement table arrived: the leaves lay out again.
    void tableArrived();

private:
    Ports m_ports;
    Clock& m_clock;
    std::unique_ptr<SdqFullPageController> m_controller;
    TimerHandle m_warmTimer;
    QList<QMetaObject::Connection> m_subscriptions;
    quint64 m_generation = 0;
};

} // namespace sq

#pragma once

#include <QtCore/QObject>
#include <QtCore/QPointer>

#include <functional>
#include <vector>

namespace sq {

// Whether the UI thread is in the middle of a frame: a window handling its update request
// or an expose, which is where items are polished, synchronised and drawn. Notifications that would
// rebuild views are held until the frame is over (`afterFrame`), so a frame's changes reach
// their listeners once. UI thread only.
class FramePhase : public QObject
{
    Q_OBJECT

public:
    static FramePhase& instance();

    bool midFrame() const { return m_depth > 0; }
    // Runs fn once the current frame is over (context, when given, must still exist).
    void afterFrame(QObject* context, std::function<void()> fn);

    // Marks a frame by hand while it lives (tests, and code that batches changes itself).
    class Scope
    {
    public:
        explicit Scope(FramePhase& phase = FramePhase::instance());
        ~Scope();
        Scope(const Scope&) = delete;
        Scope& operator=(const Scope&) = delete;

    private:
        FramePhase& m_phase;
    };

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    FramePhase();
    void begin();
    void end();

    struct Pending
    {
        bool hasContext;
        QPointer<QObject> context;
        std::function<void()> fn;
    };
    int m_depth = 0;
    std::vector<Pending> m_pending;
};

} // namespace sq

#pragma once

// Qt Quick frame times inside a benchmark: each frame from the window's animation step that
// starts it to its swapped image, while the trace lives; and the mean of a run of them.

#include <QtCore/QElapsedTimer>
#include <QtCore/QObject>
#include <QtQuick/QQuickWindow>
#include <QtQuick/QSGRendererInterface>

#include <numeric>
#include <vector>

namespace sq::bench {

class FrameTrace
{
public:
    explicit FrameTrace(QQuickWindow* window)
    {
        m_start = QObject::connect(window, &QQuickWindow::afterAnimating, window, [this] { m_frame.start(); });
        m_end = QObject::connect(window, &QQuickWindow::frameSwapped, window, [this] {
            if (m_frame.isValid())
                m_frames.push_back(double(m_frame.nsecsElapsed()) / 1e9);
            m_frame.invalidate();
        });
    }
    ~FrameTrace()
    {
        QObject::disconnect(m_start);
        QObject::disconnect(m_end);
    }
    FrameTrace(const FrameTrace&) = delete;
    FrameTrace& operator=(const FrameTrace&) = delete;

    const std::vector<double>& frames() const { return m_frames; }

private:
    QElapsedTimer m_frame;
    std::vector<double> m_frames;
    QMetaObject::Connection m_start;
    QMetaObject::Connection m_end;
};

// The mean of the frames after the first `skip`; 0 without any.
inline double meanFrameSeconds(const std::vector<double>& v, size_t skip = 0)
{
    if (v.size() <= skip)
        return 0;
    return std::accumulate(v.begin() + long(skip), v.end(), 0.0) / double(v.size() - skip);
}

inline const char* rendererName(QQuickWindow* window)
{
    switch (window->rendererInterface()->graphicsApi()) {
    case QSGRendererInterface::Software:
        return "software";
    case QSGRendererInterface::OpenGL:
        return "OpenGL (Qt Quick's default)";
    case QSGRendererInterface::Vulkan:
        return "Vulkan";
    default:
        return "other";
    }
}

} // namespace sq::bench

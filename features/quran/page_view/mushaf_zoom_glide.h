#pragma once

#include "features/quran/page_view/mushaf_transformation_controller.h"
#include "features/quran/view/widgets/mushaf/mushaf_tick_source.h"

#include <QtCore/QObject>
#include <QtCore/QPointer>
#include <QtGui/QMatrix4x4>
#include <QtQml/qqmlregistration.h>

#include <functional>
#include <memory>
#include <optional>

namespace sq {

// Interpolates two matrices the way a zoom glides: translation, rotation and scale apart.
QMatrix4x4 mushafMatrixLerp(const QMatrix4x4& from, const QMatrix4x4& to, double t);

// The animated move of a transformation controller to a target matrix: 300 ms, ease-out
// cubic. An interrupted glide never calls its completion.
class MushafZoomGlide : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(bool gliding READ isGliding NOTIFY glidingChanged)

public:
    static constexpr int kDurationMs = 300;

    explicit MushafZoomGlide(QObject* parent = nullptr);
    explicit MushafZoomGlide(std::unique_ptr<MushafTickSource> ticks, QObject* parent = nullptr);
    ~MushafZoomGlide() override;

    void to(MushafTransformationController* controller, const QMatrix4x4& target,
            std::function<void()> onDone = {});
    Q_INVOKABLE void glideTo(sq::MushafTransformationController* controller, const QMatrix4x4& target)
    {
        to(controller, target);
    }
    Q_INVOKABLE void stop();
    bool isGliding() const;
    // The target of the running glide, or none.
    std::optional<QMatrix4x4> target() const;
    void dispose();

signals:
    void glidingChanged();

private:
    void tick(qint64 elapsedMs);

    std::unique_ptr<MushafTickSource> m_ticks;
    QPointer<MushafTransformationController> m_controller;
    std::optional<std::pair<QMatrix4x4, QMatrix4x4>> m_tween;
    std::function<void()> m_onDone;
    bool m_running = false;
};

} // namespace sq

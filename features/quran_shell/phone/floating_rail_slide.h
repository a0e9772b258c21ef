#pragma once

// The rail's slide in and out: its shown value runs from 0 (offstage) to 1 (in place) over
// 250 ms, ease-out cubic when it shows and ease-in cubic when it hides, always from where it
// is. A rail made hidden starts offstage and one made shown starts in place, without sliding.
// Pointers are refused from the moment it is told to hide, also while it still slides out,
// and it is out of layout only at exactly 0. Frames come from a tick source (tests pass
// their own). QML: FloatingRailSlide { hidden: ... }.

#include "features/quran/page_view/mushaf_zoom_glide.h"

#include <QtCore/QObject>
#include <QtQml/QQmlParserStatus>
#include <QtQml/qqmlregistration.h>

#include <memory>

namespace sq {

class FloatingRailSlide : public QObject, public QQmlParserStatus
{
    Q_OBJECT
    QML_ELEMENT
    Q_INTERFACES(QQmlParserStatus)
    Q_PROPERTY(bool hidden READ hidden WRITE setHidden NOTIFY hiddenChanged)
    Q_PROPERTY(double value READ value NOTIFY valueChanged)
    Q_PROPERTY(bool inLayout READ inLayout NOTIFY valueChanged)
    Q_PROPERTY(bool acceptsPointers READ acceptsPointers NOTIFY hiddenChanged)
    Q_PROPERTY(bool sliding READ sliding NOTIFY slidingChanged)

public:
    static constexpr int kDurationMs = 250;

    explicit FloatingRailSlide(QObject* parent = nullptr);
    explicit FloatingRailSlide(std::unique_ptr<MushafTickSource> ticks, QObject* parent = nullptr);
    ~FloatingRailSlide() override;

    // The value `elapsedMs` into a slide that began at `from`, towards 0 when hiding and 1
    // when showing.
    static double valueAt(double from, bool hiding, qint64 elapsedMs);

    bool hidden() const { return m_hidden; }
    void setHidden(bool hidden);
    double value() const { return m_value; }
    bool inLayout() const { return m_value != 0; }
    bool acceptsPointers() const { return !m_hidden; }
    bool sliding() const { return m_sliding; }

    // Made outside QML: the value follows the first hidden flag given, at once.
    void begin(bool hidden);

    void classBegin() override {}
    void componentComplete() override;

signals:
    void hiddenChanged();
    void valueChanged();
    void slidingChanged();

private:
    void tick(qint64 elapsedMs);
    void setValue(double value);
    void setSliding(bool sliding);

    std::unique_ptr<MushafTickSource> m_ticks;
    bool m_hidden = false;
    bool m_begun = false;
    double m_value = 1;
    double m_from = 1;
    bool m_sliding = false;
};

} // namespace sq

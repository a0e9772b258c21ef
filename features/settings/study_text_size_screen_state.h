#pragma once

#include "features/settings/stepped_slider.h"

#include <QtCore/QObject>
#include <QtCore/QPointer>
#include <QtQml/qqmlregistration.h>

namespace sq {

class SettingsController;

// The study text size screen: the shared study text scale, its percentage, the step buttons'
// enablement and the slider over the ladder's nine steps. Every change goes through
// StudyTextScale::set, so the sample and every study reader follow at once.
class StudyTextSizeScreenState : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(double scale READ scale NOTIFY changed)
    Q_PROPERTY(int index READ index NOTIFY changed)
    Q_PROPERTY(QString percentText READ percentText NOTIFY changed)
    Q_PROPERTY(bool canShrink READ canShrink NOTIFY changed)
    Q_PROPERTY(bool canGrow READ canGrow NOTIFY changed)
    Q_PROPERTY(bool isOriginal READ isOriginal NOTIFY changed)
    Q_PROPERTY(sq::SteppedSlider* slider READ slider CONSTANT)

public:
    explicit StudyTextSizeScreenState(QObject* parent = nullptr);

    double scale() const;
    int index() const;
    // "108٪", through the numerals formatter.
    QString percentText() const;
    bool canShrink() const { return index() >= 1; }
    bool canGrow() const { return index() <= 7; }
    bool isOriginal() const { return scale() == 1.0; }
    SteppedSlider* slider() const { return m_slider; }

    // One step down or up (nothing at the end), and back to 1.0; each with a selection click.
    Q_INVOKABLE void shrink();
    Q_INVOKABLE void grow();
    Q_INVOKABLE void reset();

signals:
    void changed();

private:
    void step(int n);
    void write(double scale);
    bool eastern() const;

    QPointer<SettingsController> m_controller;
    SteppedSlider* m_slider = nullptr;
};

} // namespace sq

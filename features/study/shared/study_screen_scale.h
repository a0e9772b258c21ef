#pragma once

// The shared study-text scale as a full-screen study reader follows it: one object per screen,
// listening to StudyTextScale from its creation to its disposal (a screen under another keeps
// following, so it shows the new size when the user comes back), with the size buttons' rule.

#include <QtCore/QObject>
#include <QtQml/qqmlregistration.h>

#include <optional>

namespace sq {

// Minus is enabled above 0.861 and plus below 1.499 (the ladder's ends less a margin).
bool studyScaleCanShrink(double current);
bool studyScaleCanGrow(double current);
// The step `direction` (-1 or +1) levels from `current` along StudyTextScale's ladder; none
// when that button is disabled or the step lands on the same level.
std::optional<double> studyScaleStep(double current, int direction);
// Labels, chips and icons grow at six tenths of the text's rate: (s − 1) × 0.6 + 1.
double studyDampedScale(double scale);

class StudyScreenScale : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(double current READ current NOTIFY currentChanged)
    Q_PROPERTY(double damped READ damped NOTIFY currentChanged)
    Q_PROPERTY(bool canShrink READ canShrink NOTIFY currentChanged)
    Q_PROPERTY(bool canGrow READ canGrow NOTIFY currentChanged)
    // How many scale changes this screen has followed.
    Q_PROPERTY(int changes READ changes NOTIFY currentChanged)

public:
    explicit StudyScreenScale(QObject* parent = nullptr);
    ~StudyScreenScale() override;

    double current() const { return m_current; }
    double damped() const { return studyDampedScale(m_current); }
    bool canShrink() const { return studyScaleCanShrink(m_current); }
    bool canGrow() const { return studyScaleCanGrow(m_current); }
    int changes() const { return m_changes; }

    // A selection tick and StudyTextScale::set when the step changes the scale; false when not.
    Q_INVOKABLE bool step(int direction);

    // The screens listening now, for tests.
    Q_INVOKABLE static int listeners();

signals:
    void currentChanged();

private:
    void follow();

    double m_current = 1.0;
    int m_changes = 0;
};

} // namespace sq

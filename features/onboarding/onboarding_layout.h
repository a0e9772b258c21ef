#pragma once

#include <QtCore/QObject>
#include <QtCore/QSizeF>
#include <QtCore/QVariantMap>
#include <QtQml/qqmlregistration.h>

namespace sq {

// The onboarding page's layout rules, from the page's own size: whether it is wide (720 and
// more), side by side (wide and wider than high), compact (under 640 high or 360 wide), its
// margin, and the preview's size (a phone frame, or a tablet frame on windows whose shorter
// side is 600 or more). In QML: the singleton OnboardingLayout.
class OnboardingLayout : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    static constexpr double kMaxWidth = 1120;
    static constexpr double kWide = 720;
    static constexpr double kPhoneAspect = 0.5623333333333334;
    static constexpr double kPhoneHeightPerWidth = 1.7783046828689981;
    static constexpr double kTabletAspect = 0.75;

    struct Page
    {
        bool wide = false;
        bool sideBySide = false;
        bool compact = false;
        double margin = 24;
        double contentWidth = 0;
        // Side by side: the width the text column is laid out at before it is fitted.
        double textWidth = 0;
    };
    static Page page(QSizeF size);
    static QSizeF phonePreview(QSizeF available, bool sideBySide, bool compact);
    static QSizeF tabletPreview(QSizeF available, bool sideBySide);

    using QObject::QObject;
    Q_INVOKABLE QVariantMap pageOf(double width, double height) const;
    Q_INVOKABLE QSizeF previewSize(double width, double height, bool tablet, bool sideBySide, bool compact) const;
};

} // namespace sq

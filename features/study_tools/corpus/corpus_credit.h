#pragma once

// The corpus credit under every corpus screen and the tray's corpus words: its paragraph
// (the sample's source line over the sample data) and the site a tap opens, the setting
// "study.corpusCreditUrl" (https only; empty by default, and the credit is then not tappable).
// In QML: the singleton CorpusCreditLine.

#include <QtCore/QObject>
#include <QtCore/QString>
#include <QtQml/qqmlregistration.h>

#include <functional>

namespace sq {

class CorpusCreditLine : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    static constexpr auto kSiteKey = "study.corpusCreditUrl";

    using QObject::QObject;

    Q_INVOKABLE static QString text();
    // Empty over the sample data and without a usable setting.
    Q_INVOKABLE static QString site();
    // Opens the site with the system's handler; false when there is none.
    Q_INVOKABLE static bool open();

    // For tests: what opening calls instead of the system's handler.
    static void setOpenerForTesting(std::function<bool(const QString&)> opener);
};

} // namespace sq

#pragma once

#include "packages/qirfa_l10n/app_localizations.h"

#include <QtCore/QObject>
#include <QtCore/QPointer>
#include <QtQml/qqmlregistration.h>

class QJSEngine;
class QQmlEngine;

namespace sq {

// What views read of the interface language: `AppL10n.strings.navMushaf`,
// `LayoutMirroring.enabled: AppL10n.rightToLeft`. One per engine; it sees the engine's
// registered table (AppL10nContext).
class AppL10n : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(sq::AppLocalizations* strings READ strings NOTIFY changed)
    Q_PROPERTY(QString languageCode READ languageCode NOTIFY changed)
    Q_PROPERTY(Qt::LayoutDirection uiDirection READ uiDirection NOTIFY changed)
    Q_PROPERTY(bool rightToLeft READ rightToLeft NOTIFY changed)

public:
    explicit AppL10n(QQmlEngine* engine);
    static AppL10n* create(QQmlEngine* engine, QJSEngine*);

    AppLocalizations* strings() const;
    QString languageCode() const;
    Qt::LayoutDirection uiDirection() const;
    bool rightToLeft() const { return uiDirection() == Qt::RightToLeft; }

signals:
    void changed();

private:
    QPointer<QQmlEngine> m_engine;
};

} // namespace sq

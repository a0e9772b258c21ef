/*
 * Chooses the string table for a QML object: the one whose locale name is registered on its
 * engine, or else that of the current interface language. Code and direction are derived from that
 * same table, so the three agree. The delegate keeps the registration up to date by writing it
 * once at installation and again on each language change.
 */
#include "packages/qirfa_l10n/app_l10n_context.h"

#include "packages/qirfa_l10n/app_language.h"
#include "packages/qirfa_l10n/app_localizations.h"

#include <QtCore/QPointer>
#include <QtQml/QQmlEngine>

namespace sq {
namespace {

// The engine's registered table, kept as its locale name on the engine itself, so the
// registration ends with the engine.
constexpr char kTableProperty[] = "sqAppLocalizations";

const QQmlEngine* engineOf(const QObject* context)
{
    if (!context)
        return nullptr;
    if (const auto* engine = qobject_cast<const QQmlEngine*>(context))
        return engine;
    // Empty for an object that no QML engine created, which sends l10n to the interface language.
    return qmlEngine(context);
}

} // namespace

const AppLocalizations& AppL10nContext::l10n(const QObject* context)
{
    if (const QQmlEngine* engine = engineOf(context)) {
        // An engine without a registration has no such property, and the invalid variant reads as
        // an empty string.
        const QString name = engine->property(kTableProperty).toString();
        if (!name.isEmpty())
            return lookupAppLocalizations(QLocale(name));
    }
    return lookupAppLocalizations(AppLanguage::locale());
}

QString AppL10nContext::languageCode(const QObject* context)
{
    return l10n(context).localeName();
}

Qt::LayoutDirection AppL10nContext::uiDirection(const QObject* context)
{
    return languageCode(context) == QLatin1String("ar") ? Qt::RightToLeft : Qt::LeftToRight;
}

void AppL10nContext::registerTable(QQmlEngine* engine, const AppLocalizations& table)
{
    // Only the name is kept, so views get whatever table the lookup finds for it.
    engine->setProperty(kTableProperty, table.localeName());
}

bool AppLocalizationsDelegate::isSupported(const QLocale& locale) const
{
    const QString code = QLocale::languageToCode(locale.language());
    return code == QLatin1String("ar") || code == QLatin1String("en");
}

QFuture<const AppLocalizations*> AppLocalizationsDelegate::load(const QLocale& locale) const
{
    return QtFuture::makeReadyFuture(&lookupAppLocalizations(locale));
}

void AppLocalizationsDelegate::installOn(QQmlEngine* engine) const
{
    // The delegate is copied because the lambda outlives this call; the engine is held weakly and
    // checked on each run.
    const auto reload = [delegate = *this, engine = QPointer<QQmlEngine>(engine)] {
        const QLocale locale = AppLanguage::resolve();
        if (engine && delegate.isSupported(locale))
            AppL10nContext::registerTable(engine, lookupAppLocalizations(locale));
    };
    reload();
    // With the engine as context object, the connection ends when the engine is destroyed.
    QObject::connect(AppLanguage::notifier(), &AppLanguageNotifier::localeChanged, engine, reload);
}

} // namespace sq

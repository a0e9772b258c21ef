/*
 * Gives QML the strings, language code and direction by asking AppL10nContext on every read, with
 * its own engine as the context, and stores no copy of them.
 */
#include "packages/qirfa_l10n/app_l10n.h"

#include "packages/qirfa_l10n/app_l10n_context.h"
#include "packages/qirfa_l10n/app_language.h"
#include "packages/qirfa_l10n/app_localizations.h"

#include <QtQml/QQmlEngine>

namespace sq {

AppL10n::AppL10n(QQmlEngine* engine) : m_engine(engine)
{
    // Slots run in connection order, so an installOn made earlier has already registered the new
    // table when changed makes bindings read again.
    connect(AppLanguage::notifier(), &AppLanguageNotifier::localeChanged, this, &AppL10n::changed);
}

AppL10n* AppL10n::create(QQmlEngine* engine, QJSEngine*)
{
    return new AppL10n(engine);
}

AppLocalizations* AppL10n::strings() const
{
    // The tables are process-wide; QML only borrows them.
    auto* table = const_cast<AppLocalizations*>(&AppL10nContext::l10n(m_engine.data()));
    QJSEngine::setObjectOwnership(table, QJSEngine::CppOwnership);
    return table;
}

QString AppL10n::languageCode() const
{
    return AppL10nContext::languageCode(m_engine.data());
}

Qt::LayoutDirection AppL10n::uiDirection() const
{
    return AppL10nContext::uiDirection(m_engine.data());
}

} // namespace sq

#pragma once

#include <QtCore/QFuture>
#include <QtCore/QLocale>
#include <QtCore/QString>

class QObject;
class QQmlEngine;

namespace sq {

class AppLocalizations;

// The interface strings and direction as seen from a view: the table registered for the
// view's QML engine (the localised tree), else the table of the current interface language.
class AppL10nContext
{
public:
    AppL10nContext() = delete;

    // `context` is an object created by a QML engine, the engine itself, or anything else.
    static const AppLocalizations& l10n(const QObject* context);
    // The localeName of l10n: "ar" or "en".
    static QString languageCode(const QObject* context);
    static Qt::LayoutDirection uiDirection(const QObject* context);

    // Makes `table` the one views of `engine` see.
    static void registerTable(QQmlEngine* engine, const AppLocalizations& table);
};

// How the root view loads the application's tables, ahead of the toolkit's own.
class AppLocalizationsDelegate
{
public:
    // True for the language codes "ar" and "en".
    bool isSupported(const QLocale& locale) const;
    // The table of lookupAppLocalizations, already finished.
    QFuture<const AppLocalizations*> load(const QLocale& locale) const;
    bool shouldReload() const { return false; }

    // Registers for `engine` the table of the resolved interface locale, and again whenever
    // the interface language changes, as the root view rebuilds then.
    void installOn(QQmlEngine* engine) const;
};

} // namespace sq

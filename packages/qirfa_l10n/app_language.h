#pragma once

// The interface language: Arabic, right to left, for the whole run. English exists for the
// texts its table covers and is reached only when a caller asks for it.

#include <QtCore/QFuture>
#include <QtCore/QList>
#include <QtCore/QLocale>
#include <QtCore/QObject>
#include <QtCore/QString>

#include <functional>

namespace sq {

// The observable holder of the current interface locale: "ar" or "en" (language only).
class AppLanguageNotifier : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QLocale locale READ locale NOTIFY localeChanged)
    Q_PROPERTY(QString languageCode READ languageCode NOTIFY localeChanged)

public:
    QLocale locale() const { return m_locale; }
    QString languageCode() const;

signals:
    void localeChanged();

private:
    friend class AppLanguage;
    AppLanguageNotifier();
    bool set(const QLocale& locale);

    QLocale m_locale;
};

// Process-wide; no instances. Used on the UI thread.
class AppLanguage
{
public:
    // A language effect: asynchronous work to do after the interface language changed.
    using Effect = std::function<QFuture<void>(const QLocale&)>;

    AppLanguage() = delete;

    // Created on first use holding Arabic.
    static AppLanguageNotifier* notifier();
    static QLocale locale() { return notifier()->locale(); }
    static QString languageCode() { return notifier()->languageCode(); }

    // Adopts Arabic: no stored choice is read. Already finished when it returns.
    static QFuture<void> load();

    // Publishes the normalised locale; when that changes the language, runs the effects in
    // the order they were added, each awaited before the next. The result finishes when
    // they all have (at once when nothing changed). A failing effect is logged and skipped.
    static QFuture<void> adopt(const QLocale& locale);

    // English for a code that starts with "en" (any case), Arabic for anything else.
    static QLocale normalize(const QString& languageCode);

    static bool isArabic();
    static Qt::LayoutDirection uiDirection();

    // The root view's locale resolution: the current locale, whatever the platform prefers.
    static QLocale resolve(const QList<QLocale>& preferred = {}, const QList<QLocale>& supported = {});

    // "ar", then "en".
    static QList<QLocale> supportedLocales();

    // Appends an effect; the returned operation removes it again.
    static std::function<void()> onChanged(Effect effect);

    static QLocale arabic();
    static QLocale english();
};

} // namespace sq

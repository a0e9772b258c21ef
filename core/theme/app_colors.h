#pragma once

#include "core/theme/mushaf_chrome.h"

#include <QtCore/QObject>
#include <QtQml/qqmlregistration.h>

class QJSEngine;
class QQmlEngine;

namespace sq {

// The process-wide holder of the current chrome. It starts with the chrome of
// "default_light"; the settings publish the chrome of the active palette into it. Setting a
// chrome equal to the held one notifies nobody. In QML: the singleton AppColors.
class AppColors : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(sq::MushafChrome chrome READ chrome WRITE setChrome NOTIFY chromeChanged)
    Q_PROPERTY(bool isDark READ isDark NOTIFY chromeChanged)
    Q_PROPERTY(QColor background READ background NOTIFY chromeChanged)
    Q_PROPERTY(QColor surface READ surface NOTIFY chromeChanged)
    Q_PROPERTY(QColor card READ card NOTIFY chromeChanged)
    Q_PROPERTY(QColor cardDark READ card NOTIFY chromeChanged)
    Q_PROPERTY(QColor border READ border NOTIFY chromeChanged)
    Q_PROPERTY(QColor textPrimary READ textPrimary NOTIFY chromeChanged)
    Q_PROPERTY(QColor textSecondary READ textSecondary NOTIFY chromeChanged)
    Q_PROPERTY(QColor textMuted READ textMuted NOTIFY chromeChanged)
    Q_PROPERTY(QColor accent READ accent NOTIFY chromeChanged)
    Q_PROPERTY(QColor primary READ primary NOTIFY chromeChanged)
    Q_PROPERTY(QColor onAccent READ onAccent NOTIFY chromeChanged)
    Q_PROPERTY(QColor accentFill READ accentFill NOTIFY chromeChanged)
    Q_PROPERTY(QColor onAccentFill READ onAccentFill NOTIFY chromeChanged)

public:
    // The holder; made on first use, on the thread that first asks (the interface thread).
    static AppColors* instance();
    static AppColors* create(QQmlEngine*, QJSEngine*);

    // The held chrome and its replacement, for C++ callers.
    static MushafChrome current() { return instance()->chrome(); }
    static void publish(const MushafChrome& chrome) { instance()->setChrome(chrome); }

    const MushafChrome& chrome() const { return m_chrome; }
    void setChrome(const MushafChrome& chrome);

    bool isDark() const { return m_chrome.isDark(); }
    QColor background() const { return m_chrome.background(); }
    QColor surface() const { return m_chrome.surface(); }
    QColor card() const { return m_chrome.card(); }
    QColor border() const { return m_chrome.border(); }
    QColor textPrimary() const { return m_chrome.textPrimary(); }
    QColor textSecondary() const { return m_chrome.textSecondary(); }
    QColor textMuted() const { return m_chrome.textMuted(); }
    QColor accent() const { return m_chrome.accent(); }
    QColor primary() const { return m_chrome.primary(); }
    QColor onAccent() const { return m_chrome.onAccent(); }
    QColor accentFill() const { return m_chrome.accentFill(); }
    QColor onAccentFill() const { return m_chrome.onAccentFill(); }

    // The derived colours (tint, inkWash, accentWash) are the chrome's own: QML writes
    // `AppColors.chrome.inkWash(0.05)`, whose read of `chrome` makes the binding follow a
    // palette switch (a method of this object would be read once and keep the old colour).

signals:
    void chromeChanged();

private:
    AppColors();

    MushafChrome m_chrome;
};

} // namespace sq

/*
 * Carries a change of language out of the text tables and into the application: first the default
 * QLocale and layout direction, then the two reminder operations in turn. An empty or throwing
 * operation is turned into a finished future, so neither stops the chain.
 */
#include "packages/qirfa_l10n/language_effects.h"

#include "packages/qirfa_l10n/internal/when_finished.h"

#include <QtCore/QPromise>
#include <QtGui/QGuiApplication>

#include <memory>

namespace sq {
namespace {

QFuture<void> startReschedule(const ReminderReschedule& reschedule)
{
    if (!reschedule)
        return QtFuture::makeReadyFuture();
    try {
        return reschedule();
    } catch (...) {
        // The schedulers report nothing to their callers; neither does a throwing one.
        return QtFuture::makeReadyFuture();
    }
}

} // namespace

void switchApplicationLocale(const QLocale& locale)
{
    const bool arabic = locale.language() == QLocale::Arabic;
    QLocale::setDefault(arabic ? QLocale(QLocale::Arabic, QLocale::Libya) : locale);
    // Under a plain QCoreApplication, or with no application yet, the cast gives null and the
    // direction is left alone.
    if (qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
        QGuiApplication::setLayoutDirection(arabic ? Qt::RightToLeft : Qt::LeftToRight);
}

AppLanguage::Effect makeLanguageEffect(ReminderReschedule quranReminders, ReminderReschedule khatmaReminders)
{
    return [quranReminders, khatmaReminders](const QLocale& locale) -> QFuture<void> {
        switchApplicationLocale(locale);
        // Shared because std::function needs a copyable callable and a QPromise can only be moved.
        auto done = std::make_shared<QPromise<void>>();
        done->start();
        QObject* context = AppLanguage::notifier();
        l10n_internal::whenFinished(startReschedule(quranReminders), context, [=](QFuture<void>) {
            l10n_internal::whenFinished(startReschedule(khatmaReminders), context,
                                        [done](QFuture<void>) { done->finish(); });
        });
        return done->future();
    };
}

} // namespace sq

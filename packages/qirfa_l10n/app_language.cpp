/*
 * Holds the interface language and runs the registered effects when it changes. adopt normalises
 * the locale and hands it to the notifier, whose signal reaches the views before the effects
 * start. Each real change gets an EffectRun, chained behind the one before through lastRun, and
 * its future finishes after its last effect. A failing effect is logged and does not stop the
 * others.
 */
#include "packages/qirfa_l10n/app_language.h"

#include "packages/qirfa_l10n/internal/when_finished.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QDebug>
#include <QtCore/QPromise>
#include <QtCore/QThread>

#include <exception>
#include <memory>
#include <utility>

namespace sq {
namespace {

// The id names the entry for removal, as its position shifts when earlier entries go.
struct EffectEntry
{
    quint64 id;
    AppLanguage::Effect effect;
};

QList<EffectEntry>& effects()
{
    static QList<EffectEntry> list;
    return list;
}

void logFailure(QFuture<void> done)
{
    try {
        // Rethrows an exception stored in the future, which is how a failure inside an
        // asynchronous effect gets here.
        done.waitForFinished();
    } catch (const std::exception& error) {
        qDebug().noquote() << "app language: an effect failed:" << error.what();
    } catch (...) {
        qDebug().noquote() << "app language: an effect failed";
    }
}

// One run of the effects for one change, each awaited before the next.
class EffectRun : public std::enable_shared_from_this<EffectRun>
{
public:
    EffectRun(QLocale locale, QList<EffectEntry> effects)
        : m_locale(std::move(locale)), m_effects(std::move(effects))
    {
        // The promise must be started before anyone waits, since a future that was never started
        // does not count as running.
        m_done.start();
    }

    QFuture<void> future() { return m_done.future(); }

    // Finished effects are handled within the loop; a pending one leaves the function, and its
    // completion calls step again to go on from m_next.
    void step()
    {
        while (m_next < m_effects.size()) {
            // m_next moves on before the call, so an effect that throws is skipped and not tried
            // again.
            const AppLanguage::Effect effect = m_effects[m_next++].effect;
            QFuture<void> running;
            try {
                running = effect(m_locale);
            } catch (const std::exception& error) {
                qDebug().noquote() << "app language: an effect failed:" << error.what();
                continue;
            } catch (...) {
                qDebug().noquote() << "app language: an effect failed";
                continue;
            }
            if (!running.isFinished()) {
                l10n_internal::whenFinished(running, AppLanguage::notifier(),
                                            [self = shared_from_this()](QFuture<void> done) {
                                                logFailure(done);
                                                self->step();
                                            });
                return;
            }
            logFailure(running);
        }
        m_done.finish();
    }

private:
    QLocale m_locale;
    // A copy taken at the change: effects added or removed later count from the next change on.
    QList<EffectEntry> m_effects;
    qsizetype m_next = 0;
    QPromise<void> m_done;
};

// Runs of successive changes never overlap: each starts when the one before has finished.
QFuture<void>& lastRun()
{
    static QFuture<void> run = QtFuture::makeReadyFuture();
    return run;
}

} // namespace

// Starting in Arabic means that load, which adopts Arabic, changes nothing and runs no effects on
// a fresh start.
AppLanguageNotifier::AppLanguageNotifier() : m_locale(AppLanguage::arabic()) {}

QString AppLanguageNotifier::languageCode() const
{
    return QLocale::languageToCode(m_locale.language());
}

bool AppLanguageNotifier::set(const QLocale& locale)
{
    // Only the language counts; a different territory of the same language is no change.
    if (locale.language() == m_locale.language())
        return false;
    m_locale = locale;
    emit localeChanged();
    return true;
}

AppLanguageNotifier* AppLanguage::notifier()
{
    static AppLanguageNotifier* const s_notifier = [] {
        auto* object = new AppLanguageNotifier;
        // Views bind to it and effects continue on it: it belongs to the UI thread.
        if (QCoreApplication* app = QCoreApplication::instance(); app && object->thread() != app->thread())
            object->moveToThread(app->thread());
        return object;
    }();
    return s_notifier;
}

QFuture<void> AppLanguage::load()
{
    return adopt(arabic());
}

QFuture<void> AppLanguage::adopt(const QLocale& locale)
{
    // Every language but English becomes Arabic here, so French is adopted as Arabic.
    const QLocale normalized = normalize(QLocale::languageToCode(locale.language()));
    if (!notifier()->set(normalized))
        return QtFuture::makeReadyFuture();

    auto run = std::make_shared<EffectRun>(normalized, effects());
    // Must be read before lastRun is replaced, or the run would wait for itself. Replacing it
    // before the first step puts an adopt made by an effect behind this run.
    QFuture<void> previous = lastRun();
    lastRun() = run->future();
    l10n_internal::whenFinished(previous, notifier(), [run](QFuture<void>) { run->step(); });
    return run->future();
}

QLocale AppLanguage::normalize(const QString& languageCode)
{
    return languageCode.toLower().startsWith(QLatin1String("en")) ? english() : arabic();
}

bool AppLanguage::isArabic()
{
    return languageCode() == QLatin1String("ar");
}

Qt::LayoutDirection AppLanguage::uiDirection()
{
    return isArabic() ? Qt::RightToLeft : Qt::LeftToRight;
}

QLocale AppLanguage::resolve(const QList<QLocale>&, const QList<QLocale>&)
{
    return locale();
}

QList<QLocale> AppLanguage::supportedLocales()
{
    return {arabic(), english()};
}

std::function<void()> AppLanguage::onChanged(Effect effect)
{
    static quint64 s_nextId = 0;
    const quint64 id = ++s_nextId;
    effects().append({id, std::move(effect)});
    // Ids are not reused, so calling the returned function twice removes nothing else; until it is
    // called the effect stays registered.
    return [id] {
        effects().removeIf([id](const EffectEntry& entry) { return entry.id == id; });
    };
}

QLocale AppLanguage::arabic()
{
    return QLocale(QLocale::Arabic);
}

QLocale AppLanguage::english()
{
    return QLocale(QLocale::English);
}

} // namespace sq

/*
 * Answers a tray's sayings section from the sayings pack and gives QML a view of that pack. The
 * loader asks whether the pack is installed before it queries the repository, and turns each
 * failure into a plain value. The QML object keeps no copy of the pack's state: it passes the
 * pack's change signal on and rereads the sample flag at each change. Its pack requests are
 * asynchronous and answer through a script callback.
 */
#include "features/quran/study/study_sayings.h"

#include "core/async/ready_future.h"
#include "core/async/when_finished.h"
#include "core/numerals/arabic_noun.h"
#include "core/registry/service_registry.h"
#include "features/study/sayings/sayings_views.h"

#include <QtQml/QJSEngine>
#include <QtQml/QQmlEngine>

namespace sq {

using namespace Qt::StringLiterals;

namespace {

constexpr ArabicNoun kSaying{u"رواية واحدة", u"روايتان", u"روايات", u"روايةً", u"رواية"};

QVariantMap sayingsValue(bool installed, const QVariantList& entries)
{
    return {{u"installed"_s, installed}, {u"entries"_s, entries}};
}

} // namespace

QFuture<QVariant> loadTraySayings(SayingsPack& pack, SayingsRepository& repository, int surah, int ayah)
{
    // The continuations keep this bare pointer, so the repository must outlive the returned
    // future.
    SayingsRepository* sayings = &repository;
    // The recovery stands before the continuation, so a failed check arrives there as false
    // instead of skipping it.
    return pack.isInstalled()
        .onFailed([] { return false; })
        .then([sayings, surah, ayah](bool installed) -> QFuture<QVariant> {
            if (!installed)
                return readyFuture(QVariant(sayingsValue(false, {})));
            // This read has its own recovery: a failure here still reports the pack as installed,
            // with an empty list.
            return sayings->forAyah(surah, ayah)
                .then([](const QList<SayingSection>& sections) {
                    return QVariant(sayingsValue(true, sayingSectionMaps(sections)));
                })
                .onFailed([] { return QVariant(sayingsValue(true, {})); });
        })
        .unwrap();
}

QString sayingsCountText(const QVariantList& entries)
{
    qint64 n = 0;
    // Sections holding 2 and 3 sayings give 5; one without a "sayings" list adds 0.
    for (const QVariant& section : entries)
        n += section.toMap().value(u"sayings"_s).toList().size();
    return n > 0 ? kSaying.count(n) : QString();
}

StudySayings::StudySayings(SayingsPack& pack, QObject* parent)
    : QObject(parent)
    , m_pack(&pack)
{
    connect(&pack, &SayingsPack::stateChanged, this, &StudySayings::stateChanged);
    connect(&pack, &SayingsPack::stateChanged, this, &StudySayings::readSample);
    readSample();
}

void StudySayings::readSample()
{
    // Nothing is asked while a download reports progress; a later stateChanged tries again.
    if (!m_pack || m_pack->state().progress)
        return;
    whenResult(this, m_pack->pack().installedIsSample(), [this](bool sample) {
        if (m_sample == sample)
            return;
        m_sample = sample;
        emit sampleChanged();
    });
}

StudySayings* StudySayings::create(QQmlEngine* engine, QJSEngine*)
{
    ServiceRegistry& r = ServiceRegistry::global();
    SayingsPack* pack = r.tryFind<SayingsPack>();
    auto* sayings = new StudySayings(pack ? *pack : SayingsPack::instance());
    // The engine may delete this object, which does no harm to the pack: it is held by a QPointer,
    // not owned.
    QJSEngine::setObjectOwnership(sayings, QJSEngine::JavaScriptOwnership);
    Q_UNUSED(engine);
    return sayings;
}

void StudySayings::answer(const QJSValue& done, const QJSValue& value)
{
    // The default argument is an undefined value, which is not callable, so a caller may leave the
    // callback out.
    if (done.isCallable())
        QJSValue(done).call({value});
}

void StudySayings::info(const QJSValue& done)
{
    if (!m_pack)
        return;
    whenResult(this, m_pack->info(), [this, done](const std::optional<SayingsPackInfo>& entry) {
        // An object built directly in C++ has no engine to make a script object with, so it
        // answers null too.
        QJSEngine* engine = qjsEngine(this);
        if (!entry || !engine) {
            answer(done, QJSValue(QJSValue::NullValue));
            return;
        }
        QJSValue value = engine->newObject();
        value.setProperty(u"version"_s, double(entry->version));
        value.setProperty(u"file"_s, entry->file);
        value.setProperty(u"bytes"_s, double(entry->bytes));
        answer(done, value);
    });
}

void StudySayings::download(const QJSValue& done)
{
    if (!m_pack)
        return;
    whenResult(this, m_pack->download(), [this, done](bool ok) { answer(done, QJSValue(ok)); });
}

void StudySayings::remove(const QJSValue& done)
{
    if (!m_pack)
        return;
    whenResult(this, m_pack->remove(), [this, done](bool ok) { answer(done, QJSValue(ok)); });
}

} // namespace sq

/*
 * Runs a list of keyed lookups for one ayah side by side and folds their answers into a single
 * map, so that one failed lookup does not cost the others. registeredStudyExtras builds the list
 * over the registry's repositories, and loadStudyExtras starts it and waits for the whole set.
 * Answers are matched to keys by position, so futures and keys must be gathered in the same order.
 * The calls hold a pointer to the registry, which must outlive them.
 */
#include "features/quran/study/study_extras.h"

#include "core/registry/service_registry.h"
#include "data/study/quran_corpus_repository.h"
#include "data/study/vererivoru_extras_repository.h"

#include <QtCore/QPromise>

#include <memory>

namespace sq {

using namespace Qt::StringLiterals;

namespace {

// Turns a repository's typed records into the list of maps QML reads. When the records' future
// fails, the continuation is skipped and the exception travels on to loadStudyExtras.
template <class T>
QFuture<QVariant> extrasMaps(QFuture<QList<T>> records)
{
    return records.then([](const QList<T>& list) { return QVariant(studyMaps(list)); });
}

// The value a call holds when it fails or has nothing.
QVariant emptyExtra(const QString& key)
{
    return key == u"surahInfo"_s ? QVariant() : QVariant(QVariantList());
}

// A call that throws instead of answering gives a failed future.
QFuture<QVariant> startExtra(const StudyExtrasCall& call, const TrayStudyRequest& request)
{
    // Without this, a throw here would leave the loop in loadStudyExtras and the calls after it
    // would not start.
    try {
        return call.load(request);
    } catch (...) {
        QPromise<QVariant> promise;
        // The promise must be started before it can take the exception, and finished so that
        // whenAll does not wait on it forever.
        promise.start();
        promise.setException(std::current_exception());
        promise.finish();
        return promise.future();
    }
}

} // namespace

const QStringList& studyExtrasKeys()
{
    static const QStringList keys{u"surahInfo"_s,         u"nasekh"_s,     u"ahkam"_s,
                                  u"fatwas"_s,            u"mutashabihatNotes"_s, u"qiraatAshr"_s,
                                  u"corpusWords"_s,       u"qaItems"_s,    u"asbabBooks"_s};
    return keys;
}

QList<StudyExtrasCall> registeredStudyExtras(ServiceRegistry& registry)
{
    // The lambdas copy this pointer, not the repositories: find runs when a call starts, so
    // building the list does not need the repositories yet.
    ServiceRegistry* r = &registry;
    const auto extras = [r] { return &r->find<VererivoruExtrasRepository>(); };
    return {
        {u"surahInfo"_s,
         [extras](const TrayStudyRequest& q) {
             // Asked by surah alone, unlike the calls below. No information becomes an invalid
             // QVariant, the same value emptyExtra gives for this key.
             return extras()->surahInfo(q.surah).then([](const std::optional<SurahInfo>& info) {
                 return info ? QVariant(info->toMap()) : QVariant();
             });
         }},
        {u"nasekh"_s, [extras](const TrayStudyRequest& q) { return extrasMaps(extras()->nasekh(q.surah, q.ayah)); }},
        {u"ahkam"_s, [extras](const TrayStudyRequest& q) { return extrasMaps(extras()->ahkam(q.surah, q.ayah)); }},
        {u"fatwas"_s, [extras](const TrayStudyRequest& q) { return extrasMaps(extras()->fatwas(q.surah, q.ayah)); }},
        {u"mutashabihatNotes"_s,
         [extras](const TrayStudyRequest& q) { return extrasMaps(extras()->mutashabihatNotes(q.surah, q.ayah)); }},
        {u"qiraatAshr"_s,
         [extras](const TrayStudyRequest& q) { return extrasMaps(extras()->qiraatAshr(q.surah, q.ayah)); }},
        {u"corpusWords"_s,
         [r](const TrayStudyRequest& q) { return extrasMaps(r->find<QuranCorpusRepository>().words(q.surah, q.ayah)); }},
        {u"qaItems"_s, [extras](const TrayStudyRequest& q) { return extrasMaps(extras()->qaForAyah(q.surah, q.ayah)); }},
        {u"asbabBooks"_s, [extras](const TrayStudyRequest& q) { return extrasMaps(extras()->asbabBooks(q.surah, q.ayah)); }},
    };
}

QFuture<QVariant> loadStudyExtras(const QList<StudyExtrasCall>& calls, const TrayStudyRequest& request)
{
    QList<QFuture<QVariant>> started;
    started.reserve(calls.size());
    for (const StudyExtrasCall& call : calls)
        started << startExtra(call, request);
    // The keys are copied out because the continuation may run after the caller's list of calls is
    // gone.
    QStringList keys;
    for (const StudyExtrasCall& call : calls)
        keys << call.key;
    // whenAll completes once every future has finished, failed ones included, and keeps their
    // order, so done[i] belongs to keys[i].
    return QtFuture::whenAll(started.begin(), started.end()).then([keys](const QList<QFuture<QVariant>>& done) {
        QVariantMap extras;
        for (qsizetype i = 0; i < done.size(); ++i) {
            // The empty value is set first and replaced only by a real result. A future without
            // one, such as a cancelled call, is passed over by the count, and an exception from
            // result() is swallowed below, so every key still reaches the map.
            QVariant value = emptyExtra(keys[i]);
            try {
                if (done[i].resultCount() > 0)
                    value = done[i].result();
            } catch (...) {
            }
            extras.insert(keys[i], value);
        }
        return QVariant(extras);
    });
}

} // namespace sq

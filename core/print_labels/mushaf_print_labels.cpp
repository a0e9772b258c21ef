/*
 * Loads two JSON assets of print labels and answers lookups from tables held in one static struct.
 * ensureLoaded and ensureCatchwords work alike: a load already in its slot is shared, otherwise
 * startLoad fills the slot, readAsset fetches the bytes, has them parsed in a worker and stores
 * the result on the UI thread, and bump tells views to look again. The lookups start no load
 * themselves, so they give none until a load has been asked for and has succeeded. The shared
 * state has no lock, so only the parse steps may run off the UI thread.
 */
#include "core/print_labels/mushaf_print_labels.h"

#include "core/assets/asset_bundle.h"
#include "core/async/shared_result.h"
#include "core/json/json_asset.h"
#include "core/json/json_value.h"
#include "core/platform/debug_log.h"

#include <QtCore/QPromise>
#include <QtQml/QJSEngine>

#include <memory>

namespace sq {

namespace {

struct Tables
{
    // The running or finished loads. A pending QFuture takes one continuation only, so each
    // caller gets a future of its own from the shared load.
    std::shared_ptr<SharedResult<bool>> labelsLoad;
    std::shared_ptr<SharedResult<bool>> catchwordsLoad;
    MushafPrintLabels::Labels labels;
    MushafPrintLabels::LabelTable catchwords;
    // Empty unless set through setByteSourceForTesting; resetForTesting leaves it in place.
    MushafPrintLabels::ByteSource source;
    // Moves on each reset, so a load started before it neither stores nor forgets.
    quint64 generation = 0;
};

Tables& tables()
{
    // Lives until the program ends, so a load may keep a reference to one of its slots while it
    // runs.
    static Tables t;
    return t;
}

QFuture<QByteArray> assetBytes(const QString& key)
{
    if (tables().source)
        return tables().source(key);
    return AssetBundle::load(key);
}

std::optional<PrintLabel> lookup(const MushafPrintLabels::LabelTable& table, int key)
{
    const auto it = table.constFind(key);
    if (it == table.constEnd())
        return std::nullopt;
    return *it;
}

// Reads an optional minus and ASCII digits: "-12" gives -12 and "007" gives 7. An empty key, a
// lone "-", a key with spaces or a plus sign, and a number too large for int all give none.
std::optional<int> decimalKey(const QString& key)
{
    qsizetype i = key.startsWith(u'-') ? 1 : 0;
    if (i == key.size())
        return std::nullopt;
    for (qsizetype j = i; j < key.size(); ++j) {
        if (key[j] < u'0' || key[j] > u'9')
            return std::nullopt;
    }
    bool ok = false;
    const int value = key.toInt(&ok, 10);
    return ok ? std::optional<int>(value) : std::nullopt;
}

// Reads an asset, decodes it in the worker with `parse`, and hands the result to `store` on
// the UI thread. Failures are logged with `prefix`; either way the returned load finishes
// normally. `forget` drops the stored load after a failure so the next call starts again.
template <class Parsed>
void readAsset(std::shared_ptr<QPromise<bool>> done, const QString& key, QStringView prefix,
               Parsed (*parse)(const JsonValue&), std::function<void(Parsed&&)> store,
               std::function<void()> forget)
{
    // The continuations run in the thread of this object, which is never deleted, so the first
    // call of instance() must come from the UI thread.
    QObject* context = MushafPrintLabels::instance();
    const QString logPrefix = prefix.toString();
    // Forgets the load before finishing it, so a waiting caller that asks again at once starts a
    // new load instead of joining the failed one.
    auto fail = [done, logPrefix, forget](const QString& why) {
        debugLog(logPrefix, why);
        forget();
        done->addResult(false);
        done->finish();
    };
    // Both continuations take the future rather than its value, because Qt would skip one that
    // takes the value when the step before it threw. Here result() rethrows the error inside the
    // try block and it ends in fail.
    assetBytes(key).then(context, [=](QFuture<QByteArray> bytes) {
        QByteArray data;
        try {
            data = bytes.result();
        } catch (...) {
            fail(exceptionText(std::current_exception()));
            return;
        }
        JsonAsset::decodeBytes(key, std::move(data), parse).then(context, [=](QFuture<Parsed> parsed) {
            try {
                Parsed value = parsed.result();
                // Stored before the promise finishes, so the tables are filled by the time waiting
                // callers go on.
                store(std::move(value));
            } catch (...) {
                fail(exceptionText(std::current_exception()));
                return;
            }
            done->addResult(true);
            done->finish();
        });
    });
}

// A caller's own future of a shared load; a load always finishes normally.
QFuture<void> waitFor(SharedResult<bool>& load)
{
    // Drops the bool, so a caller can't tell from its future whether the load succeeded; only the
    // log and the lookups show that.
    return load.future().then([](bool) {});
}

// Stores the started load before its first wait, so every caller shares it.
template <class Parsed>
QFuture<void> startLoad(std::shared_ptr<SharedResult<bool>>& slot, const char* key, QStringView prefix,
                        Parsed (*parse)(const JsonValue&), std::function<void(Parsed&&)> store)
{
    auto done = std::make_shared<QPromise<bool>>();
    done->start();
    // The local pointer keeps the load alive for waitFor below, even if a failure has emptied the
    // slot by then.
    const std::shared_ptr<SharedResult<bool>> load = SharedResult<bool>::follow(done->future());
    slot = load;
    const quint64 generation = tables().generation;
    // Ties the load to the generation it started in. A load begun at 0 that ends after a reset to
    // 1 skips its store, and on failure leaves the slot alone, which may already hold a newer
    // load.
    auto current = [generation] { return tables().generation == generation; };
    readAsset<Parsed>(
        done, QString::fromLatin1(key), prefix, parse,
        [current, store = std::move(store)](Parsed&& parsed) {
            if (current())
                store(std::move(parsed));
        },
        [current, &slot] {
            if (current())
                slot.reset();
        });
    return waitFor(*load);
}

} // namespace

MushafPrintLabels::MushafPrintLabels() = default;

MushafPrintLabels* MushafPrintLabels::instance()
{
    static MushafPrintLabels* labels = new MushafPrintLabels;
    return labels;
}

MushafPrintLabels* MushafPrintLabels::create(QQmlEngine*, QJSEngine*)
{
    MushafPrintLabels* labels = instance();
    // Without this the QML engine would take ownership and could delete the object that C++ code
    // keeps using through instance().
    QJSEngine::setObjectOwnership(labels, QJSEngine::CppOwnership);
    return labels;
}

void MushafPrintLabels::bump()
{
    ++m_revision;
    emit revisionChanged();
}

QFuture<void> MushafPrintLabels::ensureLoaded()
{
    Tables& t = tables();
    // A filled slot is a load that is running or has succeeded, because a failure empties it.
    if (t.labelsLoad)
        return waitFor(*t.labelsLoad);
    return startLoad<Labels>(t.labelsLoad, kLabelsAsset, u"mushaf print labels: ", &MushafPrintLabels::parseLabels,
                             [](Labels&& labels) {
                                 // The table is replaced before bump, since views may look their
                                 // labels up again while the signal is being delivered.
                                 tables().labels = std::move(labels);
                                 instance()->bump();
                             });
}

QFuture<void> MushafPrintLabels::ensureCatchwords()
{
    Tables& t = tables();
    if (t.catchwordsLoad)
        return waitFor(*t.catchwordsLoad);
    return startLoad<LabelTable>(t.catchwordsLoad, kCatchwordsAsset, u"mushaf catchwords: ",
                                 &MushafPrintLabels::parseCatchwords, [](LabelTable&& catchwords) {
                                     tables().catchwords = std::move(catchwords);
                                     instance()->bump();
                                 });
}

std::optional<PrintLabel> MushafPrintLabels::surah(int number)
{
    return lookup(tables().labels.surahs, number);
}

std::optional<PrintLabel> MushafPrintLabels::hizb(int number)
{
    return lookup(tables().labels.hizbs, number);
}

std::optional<PrintLabel> MushafPrintLabels::catchword(int page)
{
    return lookup(tables().catchwords, page);
}

std::optional<PrintLabel> MushafPrintLabels::digitLabel(int digit)
{
    return lookup(tables().labels.digits, digit);
}

std::optional<int> MushafPrintLabels::hizbOfPage(int page)
{
    const QList<int>& list = tables().labels.pageHizb;
    // Pages count from 1 and the list from 0, so page 1 reads entry 0. Before the load the list is
    // empty and every page gives none.
    if (page < 1 || page > list.size())
        return std::nullopt;
    return list[page - 1];
}

// Calling this doesn't make a QML binding depend on the tables; the binding must also read
// `revision` to be evaluated again after a load.
PrintLabel MushafPrintLabels::surahLabel(int number) const
{
    return surah(number).value_or(PrintLabel());
}

PrintLabel MushafPrintLabels::hizbLabel(int number) const
{
    return hizb(number).value_or(PrintLabel());
}

PrintLabel MushafPrintLabels::catchwordLabel(int page) const
{
    return catchword(page).value_or(PrintLabel());
}

PrintLabel MushafPrintLabels::digit(int d) const
{
    return digitLabel(d).value_or(PrintLabel());
}

QVariant MushafPrintLabels::pageHizb(int page) const
{
    const std::optional<int> hizb = hizbOfPage(page);
    return hizb ? QVariant(*hizb) : QVariant();
}

MushafPrintLabels::LabelTable MushafPrintLabels::items(const JsonObject& table)
{
    LabelTable out;
    for (const auto& [key, value] : table) {
        // The value is checked before the key, so a non-object under a key such as "note" is
        // skipped, while an object under the same key rejects the whole asset.
        const std::optional<PrintLabel> label = PrintLabel::fromJson(value);
        if (!label)
            continue;
        const std::optional<int> number = decimalKey(key);
        if (!number)
            throw JsonFormatError(QStringLiteral("label key \"%1\" is not a decimal integer").arg(key));
        // Keys that read as the same number, such as "7" and "07", share one entry, and the one
        // inserted later wins.
        out.insert(*number, *label);
    }
    return out;
}

// Builds a separate Labels and touches no shared state, so it can run in the worker, and an
// exception halfway leaves the current tables as they were.
MushafPrintLabels::Labels MushafPrintLabels::parseLabels(const JsonValue& root)
{
    Labels labels;
    labels.surahs = items(root.requireObject("surahs"));
    labels.hizbs = items(root.requireObject("hizbs"));
    labels.digits = items(root.requireObject("digits"));
    const JsonArray& pages = root.requireArray("pageHizb");
    labels.pageHizb.reserve(pages.size());
    for (const JsonValue& hizb : pages) {
        const std::optional<int> value = hizb.toInt();
        if (!value)
            throw JsonFormatError(QStringLiteral("\"pageHizb\": expected integers, got %1")
                                      .arg(JsonValue::typeName(hizb.type())));
        labels.pageHizb.append(*value);
    }
    return labels;
}

MushafPrintLabels::LabelTable MushafPrintLabels::parseCatchwords(const JsonValue& root)
{
    return items(root.requireObject("catchwords"));
}

void MushafPrintLabels::setByteSourceForTesting(ByteSource source)
{
    tables().source = std::move(source);
}

void MushafPrintLabels::resetForTesting()
{
    Tables& t = tables();
    // Loads still running now belong to an older generation: they finish their callers' futures
    // but no longer change the tables, the slots or the revision.
    ++t.generation;
    t.labelsLoad.reset();
    t.catchwordsLoad.reset();
    t.labels = {};
    t.catchwords = {};
    // Set directly because bump would count up; the signal still goes out so that views drop the
    // old labels.
    instance()->m_revision = 0;
    emit instance()->revisionChanged();
}

} // namespace sq

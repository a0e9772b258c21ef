/*
 * Keeps two stages on disk, each a pack in the store with a JSON record beside it, and carries a
 * patch from the staged one to the active one. stageNewest picks a row, has the store fetch the
 * pack, checks it and writes the record last; a later activate with the same build string moves
 * both files and opens the result. The record decides: a stage without a readable one counts as
 * empty. A failure while activating, or while checking a fetched pack, becomes a log line and a
 * dropped stage.
 */
#include "packages/mushaf_pack/page_patches.h"

#include "core/async/on_ui_thread.h"
#include "core/folders/atomic_file.h"
#include "core/platform/debug_log.h"
#include "packages/mushaf_pack/mushaf_pack_file.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>

#include <algorithm>

namespace sq {

namespace {

constexpr QStringView kPatchLog = u"page patch: ";

// Accepts either letter case, so the length and the digits are the whole test: 63 digits fail, and
// so do 64 characters with a "g" among them.
bool isDigestText(const QString& text)
{
    if (text.size() != 64)
        return false;
    return std::all_of(text.begin(), text.end(), [](QChar c) {
        const char16_t u = c.unicode();
        return (u >= '0' && u <= '9') || (u >= 'a' && u <= 'f') || (u >= 'A' && u <= 'F');
    });
}

// A row the store can check: a positive size and a whole SHA-256.
bool isStageableRow(const PagePatchRow& row)
{
    // Runs before the rows are sorted, so a row with no size or digest cannot win as the newest
    // and hide a usable older one.
    return row.bytes > 0 && isDigestText(row.sha256);
}

// The store works on catalogue entries, so the row is recast as one under the staged id, with the
// seq as its version text (seq 7 gives "7").
CatalogueEntry stageEntryOf(const PagePatchRow& row)
{
    CatalogueEntry entry;
    entry.id = kPagePatchStaged;
    entry.version = QString::number(row.seq);
    entry.bytes = row.bytes;
    entry.sha256 = row.sha256;
    entry.status = CatalogueStatus::ready;
    entry.oid = row.oid;
    entry.sources = row.sources;
    return entry;
}

} // namespace

PagePatchInfo PagePatchInfo::fromManifest(const JsonValue& manifest)
{
    if (!manifest.isObject())
        throw JsonFormatError(QStringLiteral("the manifest is not an object"));
    PagePatchInfo info;
    info.seq = manifest.requireInt64("seq");
    info.base = manifest.requireString("base");
    info.artwork = manifest.requireString("artwork");
    // Optional, unlike the three above: when absent it reads as false, which stageSteps accepts
    // only if the artwork equals the base.
    info.words = manifest.boolAt("words").value_or(false);
    return info;
}

QString pagePatchArtworkName(quint32 artwork)
{
    // Padded with zeros to width 8 in base 16: 0x1a2b gives "00001a2b".
    return QStringLiteral("%1").arg(artwork, 8, 16, QLatin1Char('0'));
}

// m_store is built from m_folder, not from the moved-from parameter; this relies on m_folder being
// declared before m_store.
PagePatches::PagePatches(QString folder, HttpClient& http, MushafPackStore::Limits limits)
    : m_folder(std::move(folder)), m_store(m_folder, http, limits)
{
}

PagePatches::~PagePatches()
{
    // The body runs before any member is destroyed, so the lifetime the coroutines wait under ends
    // while m_store and m_folder still exist.
    m_life.end();
}

QString PagePatches::recordPath(const QString& stage) const
{
    return QDir(m_folder).filePath(stage + QStringLiteral(".json"));
}

std::optional<JsonValue> PagePatches::readRecord(const QString& stage) const
{
    QFile file(recordPath(stage));
    // A record above 65536 bytes counts as missing and is never read into memory.
    if (!file.exists() || !file.open(QIODevice::ReadOnly) || file.size() > (1 << 16))
        return std::nullopt;
    std::optional<JsonValue> value = JsonValue::parse(file.readAll());
    if (!value || !value->isObject())
        return std::nullopt;
    return value;
}

QFuture<void> PagePatches::drop(const QString& stage)
{
    return dropSteps(stage);
}

// Takes the stage by value, since a reference could dangle once the coroutine has suspended;
// activateSteps and stageSteps do the same.
CoFuture<void> PagePatches::dropSteps(QString stage)
{
    co_await awaitWhile(m_life, m_store.remove(stage));
    const QString record = recordPath(stage);
    // A missing record is no error, so an empty stage can be dropped too.
    if (QFileInfo::exists(record) && !QFile::remove(record))
        throw PagePatchError(QStringLiteral("cannot delete ") + record);
}

// For clean-up after a failure that is already being handled: a second failure here must not
// replace the first or stop the steps that follow.
CoFuture<void> PagePatches::quietDrop(QString stage)
{
    try {
        co_await awaitWhile(m_life, drop(stage));
    } catch (const std::exception&) {
    }
}

// Moves the pack before its record. The caller has already dropped the active stage, so a stop
// between the two moves leaves an active pack with no record, never a record ahead of its pack.
void PagePatches::promote()
{
    QString why;
    const QString stagedPack = m_store.pathOf(kPagePatchStaged).result();
    const QString activePack = m_store.pathOf(kPagePatchActive).result();
    if (!replaceFile(stagedPack, activePack, &why))
        throw PagePatchError(QStringLiteral("cannot promote the staged pack: ") + why);
    if (!replaceFile(recordPath(kPagePatchStaged), recordPath(kPagePatchActive), &why))
        throw PagePatchError(QStringLiteral("cannot promote the staged record: ") + why);
}

QFuture<std::shared_ptr<MushafPackFile>> PagePatches::activate(const QString& build)
{
    return activateSteps(build);
}

// Settles the staged patch first, then opens whatever is active. An empty pointer means the
// program runs without a patch.
CoFuture<std::shared_ptr<MushafPackFile>> PagePatches::activateSteps(QString build)
{
    QString failure;
    // Still true after the try only if promote threw, which tells that failure from one in opening
    // the active pack.
    bool promoting = false;
    try {
        if (const std::optional<JsonValue> staged = readRecord(kPagePatchStaged)) {
            if (staged->stringAt("build") == build) {
                // The old active record has to go first, or it would stand beside the new pack if
                // the second move failed.
                co_await awaitWhile(m_life, drop(kPagePatchActive));
                promoting = true;
                promote();
                promoting = false;
            } else {
                // Staged under another build, so it is discarded; the active patch still gets its
                // own build check below.
                co_await awaitWhile(m_life, drop(kPagePatchStaged));
            }
        }
        const std::optional<JsonValue> active = readRecord(kPagePatchActive);
        if (!active)
            co_return std::shared_ptr<MushafPackFile>();
        if (active->stringAt("build") != build) {
            co_await awaitWhile(m_life, drop(kPagePatchActive));
            co_return std::shared_ptr<MushafPackFile>();
        }
        const std::shared_ptr<MushafPackFile> pack =
            co_await awaitWhile(m_life, onUiThread(m_store.open(kPagePatchActive)));
        // A pack without an oid is turned away even when its record has none either.
        if (pack->oid() && pack->oid() == active->stringAt("oid"))
            co_return pack;
        // Closed before the drop, so that this pack no longer holds the file when the store
        // removes it.
        co_await awaitWhile(m_life, onUiThread(pack->close()));
        co_await awaitWhile(m_life, drop(kPagePatchActive));
        co_return std::shared_ptr<MushafPackFile>();
    } catch (const std::exception& e) {
        // A catch block may not contain co_await, so only the message is kept here and the drops
        // run after it.
        failure = QString::fromUtf8(e.what());
    }
    debugLog(kPatchLog, QStringLiteral("not applied (") + failure + QLatin1Char(')'));
    co_await quietDrop(kPagePatchActive);
    // A staged patch that cannot be promoted would fail every launch and, holding the newest
    // seq, keep every later one from being staged.
    if (promoting)
        co_await quietDrop(kPagePatchStaged);
    co_return std::shared_ptr<MushafPackFile>();
}

QFuture<bool> PagePatches::stageNewest(QList<PagePatchRow> rows, const QString& build, const QString& base)
{
    return stageSteps(std::move(rows), build, base);
}

// Yields true only once the record is written. False covers both nothing newer to stage and a pack
// that was refused. Errors from the first drop or the download are not caught here.
CoFuture<bool> PagePatches::stageSteps(QList<PagePatchRow> rows, QString build, QString base)
{
    QList<PagePatchRow> candidates;
    for (const PagePatchRow& row : rows)
        if (row.app == m_app && row.base == base && isStageableRow(row))
            candidates.append(row);
    if (candidates.isEmpty())
        co_return false;
    // Highest seq first, and equal ones keep their row order: 5, 7, 7 puts the first 7 in front.
    std::stable_sort(candidates.begin(), candidates.end(),
                     [](const PagePatchRow& a, const PagePatchRow& b) { return a.seq > b.seq; });
    const PagePatchRow newest = candidates.first();

    for (const QString& stage : {kPagePatchActive, kPagePatchStaged}) {
        const std::optional<JsonValue> record = readRecord(stage);
        // An equal seq is enough to stop: with active 4 and staged 6, a newest of 6 is not fetched
        // again. A record without "seq" does not block.
        if (record && record->contains("seq") && record->requireInt64("seq") >= newest.seq)
            co_return false;
    }

    // Old and new share the staged id, so the old pack and record go before the download. The
    // active stage is left alone.
    co_await awaitWhile(m_life, drop(kPagePatchStaged));
    if (!co_await awaitWhile(m_life, m_store.ensure(stageEntryOf(newest))))
        co_return false;

    QString refusal;
    try {
        const std::shared_ptr<MushafPackFile> pack =
            co_await awaitWhile(m_life, onUiThread(m_store.open(kPagePatchStaged)));
        // A malformed manifest leaves this false instead of leaving the block, so the pack is
        // still closed before it is refused.
        bool fits = false;
        try {
            const PagePatchInfo info = PagePatchInfo::fromManifest(pack->manifest());
            // The manifest must repeat the row. A patch that changes the artwork, say from
            // 0000000a to 0000000b, must also declare and contain the words member; one that keeps
            // it needs neither.
            fits = pack->oid() == newest.oid && info.seq == newest.seq && info.base == base &&
                   info.artwork == newest.artwork &&
                   (info.artwork == info.base || (info.words && pack->contains(kPagePatchWordsMember)));
        } catch (const JsonFormatError&) {
        }
        co_await awaitWhile(m_life, onUiThread(pack->close()));
        if (!fits)
            throw PagePatchError(QStringLiteral("patch does not match its row"));
        const JsonValue record(JsonObject{{"oid", newest.oid}, {"seq", newest.seq}, {"build", build},
                                          {"artwork", newest.artwork}});
        QString why;
        // Written last because activate goes by the record: a stop before this point leaves a pack
        // that it passes over.
        if (!writeFileAtomically(recordPath(kPagePatchStaged), record.toJson(), &why, QStringLiteral(".part")))
            throw PagePatchError(QStringLiteral("cannot write the staged record: ") + why);
        co_return true;
    } catch (const std::exception& e) {
        refusal = QString::fromUtf8(e.what());
    }
    debugLog(kPatchLog, QStringLiteral("refused (") + refusal + QLatin1Char(')'));
    co_await quietDrop(kPagePatchStaged);
    co_return false;
}

} // namespace sq

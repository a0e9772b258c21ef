#pragma once

// Page patches on disk: packs whose members replace assets of the printed edition. A newer
// patch is staged in the background ("page-patch-staged") and becomes the active one
// ("page-patch-active") at the next launch of the same build. Each stage is a pack in the
// pack store and a record "<stage>.json" beside it.

#include "core/async/co_future.h"
#include "core/json/json_value.h"
#include "core/platform/error.h"
#include "packages/mushaf_pack/mushaf_pack_store.h"
#include "packages/mushaf_pack/pack_catalogue.h"

#include <QtCore/QFuture>
#include <QtCore/QList>
#include <QtCore/QString>

#include <memory>
#include <optional>

namespace sq {

class HttpClient;
class MushafPackFile;

// A patch that does not fit its row or its record.
SQ_DECLARE_ERROR(PagePatchError);

inline const QString kPagePatchStaged = QStringLiteral("page-patch-staged");
inline const QString kPagePatchActive = QStringLiteral("page-patch-active");
inline const QString kPagePatchWordsMember = QStringLiteral("assets/data/mushaf_libya_words.bin.br");

// A patch pack's "manifest.json".
struct PagePatchInfo
{
    qint64 seq = 0;
    QString base;    // the artwork the patch applies to
    QString artwork; // the artwork it yields
    bool words = false;

    // Throws JsonFormatError when "seq", "base" or "artwork" is missing or mistyped.
    static PagePatchInfo fromManifest(const JsonValue& manifest);
};

// An artwork number as patches name it: eight lower-case hexadecimal digits.
QString pagePatchArtworkName(quint32 artwork);

class PagePatches
{
public:
    PagePatches(QString folder, HttpClient& http, MushafPackStore::Limits limits = {});
    ~PagePatches();

    const QString& app() const { return m_app; }
    const QString& folder() const { return m_folder; }
    MushafPackStore& store() { return m_store; }

    // Promotes a staged patch of this build, then opens the active one; none when there is
    // none or it does not hold. Never fails: a failure is logged and drops the stages.
    QFuture<std::shared_ptr<MushafPackFile>> activate(const QString& build);
    // Downloads and stages the newest row for `base` when it is newer than both stages.
    QFuture<bool> stageNewest(QList<PagePatchRow> rows, const QString& build, const QString& base);

    // The record file of a stage, and its object (none when missing or unreadable).
    QString recordPath(const QString& stage) const;
    std::optional<JsonValue> readRecord(const QString& stage) const;
    // Removes the stage's pack (cancelling its download) and its record.
    QFuture<void> drop(const QString& stage);

private:
    CoFuture<std::shared_ptr<MushafPackFile>> activateSteps(QString build);
    CoFuture<bool> stageSteps(QList<PagePatchRow> rows, QString build, QString base);
    CoFuture<void> dropSteps(QString stage);
    CoFuture<void> quietDrop(QString stage);
    void promote();

    QString m_app = QStringLiteral("quran");
    QString m_folder;
    MushafPackStore m_store;
    CoLifetime m_life;
};

} // namespace sq

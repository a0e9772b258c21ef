#pragma once

// What the study readers share: the handle they await (the study database, or a test's own),
// one read run on the database's worker inside one transaction and answered with the empty
// result on any failure, the Hafs ayahs of a Qalun ayah with their "?" list, and the strict
// column readers (a value of another type fails the read).

#include "core/async/ready_future.h"
#include "core/database/database.h"
#include "core/database/sql_row.h"
#include "core/database/transaction.h"
#include "core/platform/error.h"

#include <QtCore/QFuture>
#include <QtCore/QList>
#include <QtCore/QString>

#include <functional>
#include <optional>

namespace sq {

class StudyDatabase;

// A column of another type than the reader expects, or a null where a value is required.
SQ_DECLARE_ERROR(StudyRowError);

// Where a reader gets its database: none when it cannot be opened.
using StudyHandle = std::function<QFuture<std::optional<Database>>()>;
StudyHandle studyHandleOf(StudyDatabase& database);
// The study database's handle (VererivoruDb), and the classic i'rab database's.
StudyHandle vererivoruHandle();
StudyHandle irabClassicHandle();

// `work` over the open database on its worker; `empty` when there is none or on any error.
template <class R>
QFuture<R> readStudy(const StudyHandle& handle, std::function<R(Transaction&)> work, R empty = R())
{
    return handle()
        .then([work = std::move(work), empty](const std::optional<Database>& db) -> QFuture<R> {
            if (!db)
                return readyFuture(empty);
            return db->transaction(work);
        })
        .unwrap()
        .onFailed([empty] { return empty; });
}

// The Hafs ayahs of a Qalun ayah (wordAyahNumbersForQalun).
QList<int> hafsAyahsOf(int surah, int qalunAyah);
// One "?" per ayah joined by `separator`.
QString studyPlaceholders(qsizetype count, const QString& separator = QStringLiteral(","));
// The surah followed by the ayahs.
QVariantList studyArguments(int surah, const QList<int>& ayahs);
// The first Qalun ayah of a Hafs ayah (qalunAyahNumbersForTafsir), else the Hafs number.
int firstQalunAyah(int surah, int hafsAyah);
int lastQalunAyah(int surah, int hafsAyah);

// Column readers: a null is none (or a failure when required); a value of another type fails.
QString requiredText(const SqlRow& row, QStringView column);
std::optional<QString> optionalText(const SqlRow& row, QStringView column);
qint64 requiredInteger(const SqlRow& row, QStringView column);
std::optional<qint64> optionalInteger(const SqlRow& row, QStringView column);
std::optional<int> optionalInt(const SqlRow& row, QStringView column);
// The clean rule over a text column.
std::optional<QString> cleanedColumn(const SqlRow& row, QStringView column);
// The clean rule, an empty text for none.
QString cleanedColumnOrEmpty(const SqlRow& row, QStringView column);

} // namespace sq

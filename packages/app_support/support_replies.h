#pragma once

// The readers of the support endpoints' replies, apart from the calls that fetch them so that
// the fuzz target reaches them: each takes the reply's decoded object (an empty one when the
// body was not a JSON object) and gives the result, or raises SupportFormatError.

#include "core/json/json_value.h"
#include "packages/app_support/support_api.h"

#include <QtCore/QByteArray>

namespace sq::support_replies {

// The body as an object; an empty object when it is not UTF-8 JSON of an object.
JsonObject bodyObject(const QByteArray& body);

SupportThreadOpened readOpened(const JsonObject& reply);
SupportFetchResult readFetched(const JsonObject& reply);
SupportMessage readPosted(const JsonObject& reply);
SupportReservation readReservation(const JsonObject& reply);
SupportUploadStatus readUploadStatus(const JsonObject& reply);
// A piece's answer of `status` for a piece ending at `end`; SupportApiException for a refusal.
SupportPieceResult readPiece(int status, const QByteArray& body, qint64 end);

} // namespace sq::support_replies

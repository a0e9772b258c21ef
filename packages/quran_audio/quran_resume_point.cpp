/*
 * Converts a resume point to JSON and back, and hashes it. Both writers emit the same fields, but
 * only the text form fixes their order. Reading is strict about the voice and the surah, without
 * which there is no point, and lenient about the ayah and the position. Text is parsed first and
 * then goes through the same checks as a JSON value.
 */
#include "packages/quran_audio/quran_resume_point.h"

#include <QtCore/QHashFunctions>
#include <QtCore/QJsonDocument>

#include <cmath>
#include <limits>

namespace sq {

namespace {

// A JSON number truncated toward zero; none for a non-number or one past int's range.
std::optional<qint64> resumeTruncated(const QJsonValue& value)
{
    if (!value.isDouble())
        return std::nullopt;
    const double d = std::trunc(value.toDouble());
    // The bound keeps the cast defined, and a position of 9.0e15 ms still fits 64 bits as
    // microseconds (9.0e18).
    if (!std::isfinite(d) || d < -9.0e15 || d > 9.0e15)
        return std::nullopt;
    return static_cast<qint64>(d);
}

} // namespace

QJsonObject QuranResumePoint::toJson() const
{
    QJsonObject o;
    o.insert(QStringLiteral("reciter_id"), reciterId);
    o.insert(QStringLiteral("surah"), surah);
    if (ayah)
        o.insert(QStringLiteral("ayah"), *ayah);
    o.insert(QStringLiteral("position_ms"), static_cast<qint64>(position.count() / 1000));
    return o;
}

QByteArray QuranResumePoint::toJsonText() const
{
    // QJsonObject sorts its keys; the file keeps the order of the form.
    QByteArray out = "{\"reciter_id\":";
    // QJsonDocument does the quoting and escaping: from {"v":"abc"}, mid(5) drops the {"v": in
    // front and chopped(1) the closing brace, leaving "abc" with its quotes.
    out += QJsonDocument(QJsonObject{{QStringLiteral("v"), reciterId}}).toJson(QJsonDocument::Compact).mid(5).chopped(1);
    out += ",\"surah\":" + QByteArray::number(surah);
    if (ayah)
        out += ",\"ayah\":" + QByteArray::number(*ayah);
    out += ",\"position_ms\":" + QByteArray::number(static_cast<qint64>(position.count() / 1000)) + '}';
    return out;
}

std::optional<QuranResumePoint> QuranResumePoint::fromJson(const QJsonValue& value)
{
    if (!value.isObject())
        return std::nullopt;
    const QJsonObject o = value.toObject();
    const QJsonValue id = o.value(QStringLiteral("reciter_id"));
    if (!id.isString() || id.toString().isEmpty())
        return std::nullopt;
    const std::optional<qint64> surah = resumeTruncated(o.value(QStringLiteral("surah")));
    // The check follows truncation, so 114.9 is taken as 114 while 0.9 becomes 0 and is refused.
    if (!surah || *surah < 1 || *surah > 114)
        return std::nullopt;
    QuranResumePoint p;
    p.reciterId = id.toString();
    p.surah = static_cast<int>(*surah);
    // An ayah that does not fit an int is dropped, and the rest of the point still stands.
    if (const std::optional<qint64> ayah = resumeTruncated(o.value(QStringLiteral("ayah")));
        ayah && *ayah >= std::numeric_limits<int>::min() && *ayah <= std::numeric_limits<int>::max())
        p.ayah = static_cast<int>(*ayah);
    const std::optional<qint64> ms = resumeTruncated(o.value(QStringLiteral("position_ms")));
    p.position = std::chrono::milliseconds(ms.value_or(0));
    return p;
}

std::optional<QuranResumePoint> QuranResumePoint::fromJsonText(const QByteArray& text)
{
    QJsonParseError error;
    const QJsonDocument doc = QJsonDocument::fromJson(text, &error);
    if (error.error != QJsonParseError::NoError || !doc.isObject())
        return std::nullopt;
    return fromJson(doc.object());
}

size_t qHash(const QuranResumePoint& point, size_t seed)
{
    // The flag tells a point without an ayah from one whose ayah is -1.
    return qHashMulti(seed, point.reciterId, point.surah, point.position.count(), point.ayah.value_or(-1),
                      point.ayah.has_value());
}

} // namespace sq

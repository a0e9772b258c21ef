/*
 * Keeps the reader's answers and picks the questions of a round from them. VocabMemory holds a
 * copy of the stored answers: load fills it, record changes both it and the store, and
 * pickVocabRound reads it to split items into missed, fresh and known. The last source and size
 * are kept apart from the answers, as a short text that parse and text convert both ways.
 */
#include "features/study_tools/vocab/vocab_round.h"

#include "core/prefs/preference_store.h"
#include "core/prefs/preferences.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QJsonDocument>
#include <QtCore/QJsonObject>
#include <QtCore/QLoggingCategory>

#include <algorithm>
#include <cmath>

namespace sq {

namespace {

QFuture<PreferenceStore*> openStore(const VocabMemory::Opener& open)
{
    return open ? open() : Preferences::ready();
}

} // namespace

VocabMemory::VocabMemory(QHash<QString, int> entries, Opener open)
    : m_entries(std::move(entries))
    , m_open(std::move(open))
{
}

QHash<QString, int> VocabMemory::decode(const std::optional<QString>& stored)
{
    QHash<QString, int> out;
    if (!stored)
        return out;
    const QJsonDocument doc = QJsonDocument::fromJson(stored->toUtf8());
    if (!doc.isObject())
        return out;
    const QJsonObject object = doc.object();
    int skipped = 0;
    for (auto it = object.begin(); it != object.end(); ++it) {
        const double v = it.value().toDouble(std::nan(""));
        // Checks the value before the cast, since converting an out-of-range double to int is
        // undefined. 1.5 fails the floor test, 3000000000 the range test, and a string such as "1"
        // fails isDouble.
        if (!it.value().isDouble() || !std::isfinite(v) || v != std::floor(v) || std::abs(v) > 2147483647.0) {
            ++skipped;
            continue;
        }
        out.insert(it.key(), int(v));
    }
    // One bad entry must not cost the reader every other answer.
    if (skipped > 0)
        qWarning("vocab: %d stored answer(s) without a whole number left out", skipped);
    return out;
}

QFuture<VocabMemory> VocabMemory::load(Opener open)
{
    return openStore(open).then(QCoreApplication::instance(), [open](PreferenceStore* store) {
        return VocabMemory(decode(store ? store->getString(kKey) : std::nullopt), open);
    });
}

std::optional<int> VocabMemory::entryOf(const QString& id) const
{
    const auto it = m_entries.constFind(id);
    return it == m_entries.cend() ? std::nullopt : std::optional<int>(*it);
}

// The continuation captures id and value but not this, so the memory may be destroyed before the
// store opens. A round can read the new answer as soon as the call returns, without waiting for
// the future.
QFuture<void> VocabMemory::record(const VocabItem& item, bool knew)
{
    const QString id = item.id();
    const int value = knew ? 1 : 0;
    m_entries.insert(id, value);
    return openStore(m_open)
        .then(QCoreApplication::instance(),
              [id, value](PreferenceStore* store) {
                  if (!store)
                      return;
                  // The object written back is built from what decode kept plus this answer, so
                  // entries decode leaves out are not written again.
                  QHash<QString, int> stored = decode(store->getString(kKey));
                  stored.insert(id, value);
                  QJsonObject object;
                  for (auto it = stored.cbegin(); it != stored.cend(); ++it)
                      object.insert(it.key(), it.value());
                  store->setString(kKey, QString::fromUtf8(QJsonDocument(object).toJson(QJsonDocument::Compact)));
              })
        .onFailed([] {});
}

QString vocabSourceName(VocabSourceKind kind)
{
    switch (kind) {
    case VocabSourceKind::ward:
        return QStringLiteral("ward");
    case VocabSourceKind::juz:
        return QStringLiteral("juz");
    case VocabSourceKind::page:
        break;
    }
    return QStringLiteral("page");
}

VocabLastChoice VocabLastChoice::parse(const std::optional<QString>& stored)
{
    VocabLastChoice choice;
    if (!stored)
        return choice;
    const QStringList parts = stored->split(u':');
    if (parts.size() != 2)
        return choice;
    // Kind and count are judged separately: "ward:6" gives ward with 7, "other:10" gives page with
    // 10, while "juz" without a colon gives page and 7.
    for (VocabSourceKind k : {VocabSourceKind::ward, VocabSourceKind::page, VocabSourceKind::juz})
        if (vocabSourceName(k) == parts[0])
            choice.kind = k;
    bool ok = false;
    const int count = parts[1].toInt(&ok);
    if (ok && std::find(std::begin(kCounts), std::end(kCounts), count) != std::end(kCounts))
        choice.count = count;
    return choice;
}

QString VocabLastChoice::text() const
{
    return vocabSourceName(kind) + u':' + QString::number(count);
}

std::mt19937 freshVocabGenerator()
{
    std::random_device entropy;
    return std::mt19937(entropy());
}

QList<VocabItem> pickVocabRound(const QList<VocabItem>& items, const VocabMemory& memory, int count,
                                std::mt19937 generator)
{
    QList<VocabItem> missed, fresh, known;
    for (const VocabItem& item : items) {
        // A stored number other than 0 or 1 counts as fresh, the same as no entry.
        const std::optional<int> entry = memory.entryOf(item.id());
        (entry == 0 ? missed : entry == 1 ? known : fresh).append(item);
    }
    vocabShuffle(missed, generator);
    vocabShuffle(fresh, generator);
    vocabShuffle(known, generator);
    QList<VocabItem> round = missed + fresh + known;
    // With 2 missed, 10 fresh and a count of 5, the round takes both missed and 3 fresh ones. A
    // negative count gives an empty round.
    if (count < round.size())
        round.resize(std::max(0, count));
    // The shuffles decide only which items survive the cut; this sort then sets the order in which
    // they are asked.
    std::stable_sort(round.begin(), round.end(), [&memory](const VocabItem& a, const VocabItem& b) {
        const bool am = memory.missed(a), bm = memory.missed(b);
        return am != bm ? am : VocabItem::compare(a, b);
    });
    return round;
}

} // namespace sq

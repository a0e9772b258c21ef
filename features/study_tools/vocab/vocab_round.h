#pragma once

// The questions of one round, and the reader's memory of every question asked before: the
// last answer per question (1 known, 0 missed or not known), kept as JSON under
// "vocab_words_v1", and the last choice of source and size under "vocab_last_v1".

#include "features/study_tools/vocab/vocab_item.h"

#include <QtCore/QFuture>
#include <QtCore/QHash>

#include <functional>
#include <optional>
#include <random>

namespace sq {

class PreferenceStore;

enum class VocabSourceKind { ward, page, juz };

// One place a round can be drawn from, as the source sheet offers it.
struct VocabSource
{
    VocabSourceKind kind = VocabSourceKind::page;
    QString subtitle; // under the round's title
    QString detail;   // the second line of the source's row in the sheet
    QList<VocabItem> items; // mushaf order

    bool operator==(const VocabSource&) const = default;
};

class VocabMemory
{
public:
    static inline const QString kKey = QStringLiteral("vocab_words_v1");
    using Opener = std::function<QFuture<PreferenceStore*>()>;

    VocabMemory() = default;
    explicit VocabMemory(QHash<QString, int> entries, Opener open = {});

    // The stored memory; empty when there is none or it is not a JSON object. An entry whose
    // value is not a whole number is left out (one log line a read), the others kept.
    static QHash<QString, int> decode(const std::optional<QString>& stored);
    // Read from the preferences (the app's store unless `open` gives another).
    static QFuture<VocabMemory> load(Opener open = {});

    std::optional<int> entryOf(const QString& id) const;
    bool missed(const VocabItem& item) const { return entryOf(item.id()) == 0; }
    const QHash<QString, int>& entries() const { return m_entries; }

    // At once in this memory, then in the stored one read again (entries another screen
    // stored meanwhile stay); a failing store is ignored.
    QFuture<void> record(const VocabItem& item, bool knew);

private:
    QHash<QString, int> m_entries;
    Opener m_open;
};

struct VocabLastChoice
{
    static inline const QString kKey = QStringLiteral("vocab_last_v1");
    static constexpr int kCounts[] = {5, 7, 10};

    VocabSourceKind kind = VocabSourceKind::page;
    int count = 7;

    // "kind:count"; anything else the page and 7, an unknown kind the page, a count other
    // than 5, 7 or 10 seven.
    static VocabLastChoice parse(const std::optional<QString>& stored);
    QString text() const;
    bool operator==(const VocabLastChoice&) const = default;
};

QString vocabSourceName(VocabSourceKind kind);

// A fresh generator, seeded from the system's entropy, for the round's shuffles.
std::mt19937 freshVocabGenerator();

// At most `count` items: missed ones before never-answered ones before known ones, each group
// shuffled, then the missed ones asked first, each part in mushaf order.
QList<VocabItem> pickVocabRound(const QList<VocabItem>& items, const VocabMemory& memory, int count,
                                std::mt19937 generator = freshVocabGenerator());

} // namespace sq

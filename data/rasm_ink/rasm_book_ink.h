#pragma once

// The rasm book's ink, kept once per process: the packaged cut table
// ("assets/data/rasm/reviv_rasm_ink.json", "rule id|word" → a printed-word cut), the word
// finder over the text of every ayah, and the places of each rule's cited words. Views decide
// synchronously (`cutNow`, `placeNow`, both remembering misses); the loads run once, shared by
// concurrent callers, their parse and build in one-shot workers (inline in test mode). State
// lives on the UI thread. A failed cut table stays empty for the process; a failed finder
// build is tried again at the next call. Nothing here fails its callers.

#include "data/quran/quran_models.h"
#include "data/rasm/rasm_data.h"
#include "data/rasm/rasm_finder.h"
#include "data/rasm_ink/rasm_print_cut.h"

#include <QtCore/QFuture>
#include <QtCore/QHash>
#include <QtCore/QJsonObject>
#include <QtCore/QList>
#include <QtCore/QString>

#include <functional>
#include <memory>
#include <optional>

namespace sq {

class RasmRepository;
template <class T>
class SharedResult;
template <class T>
class CoFuture;

// The ayah word on whose card a rule is shown: its cited words of the same skeleton are
// placed here first.
struct RasmHere
{
    int surah = 0;
    int ayah = 0;
    QString text;
    int word = 0;
};

using RasmWordFinderPtr = std::shared_ptr<const RasmWordFinder>;

class RasmBookInk
{
public:
    static constexpr const char* kAsset = "assets/data/rasm/reviv_rasm_ink.json";

    struct Sources
    {
        QString asset = QString::fromLatin1(kAsset);
        RasmRepository* rasm = nullptr; // null: RasmRepository::instance()
        // Every verse in the text database's order; none when there is no text database (by
        // default the registry's QuranRepository, looked up at each build).
        std::function<std::optional<QFuture<QList<VerseModel>>>()> verses;
        // Loads one ayah's printed words; none set: warming places words but loads nothing.
        std::function<QFuture<void>(int surah, int ayah)> printedAyah;
    };

    static RasmBookInk& instance();

    RasmBookInk();
    explicit RasmBookInk(Sources sources);
    virtual ~RasmBookInk();
    RasmBookInk(const RasmBookInk&) = delete;
    RasmBookInk& operator=(const RasmBookInk&) = delete;

    // The printed words' loader the feature layer provides.
    void setPrintedAyahLoader(std::function<QFuture<void>(int, int)> load);

    QFuture<void> loadCuts();
    QFuture<RasmWordFinderPtr> finder();

    bool cutsLoaded() const { return m_table.has_value(); }
    RasmWordFinderPtr finderNow() const { return m_finder; }
    RasmRepository& rasm() const { return *m_rasm; }

    // None before the table is loaded (and nothing remembered); else the key's cut, or none
    // for a key the table lacks or an entry that does not read, remembered either way.
    RasmPrintCutPtr cutNow(const RasmRule& rule, const QString& word) { return cutNow(rule.id, word); }
    RasmPrintCutPtr cutNow(const QString& ruleId, const QString& word);
    // The word's places: at the here hint when the word is one word of the hint's skeleton (not
    // remembered); else none without the finder; else the finder's answer, remembered under
    // "rule id|word", misses included.
    std::optional<QList<RasmPlace>> placeNow(const QString& word, const std::shared_ptr<const RasmRule>& rule,
                                             const RasmData& data, const std::optional<RasmHere>& here = {});

    // Everything drawing the rules' cited words needs: the rasm data, the cut table, the
    // finder, every cited word placed and each distinct ayah's printed words loaded once.
    // Nothing for an empty set.
    virtual QFuture<void> warm(const QList<std::shared_ptr<const RasmRule>>& rules);

    // For tests and benchmarks.
    int tableLoads() const { return m_tableLoads; }
    int finderBuilds() const { return m_finderBuilds; }

private:
    CoFuture<bool> readTable();
    CoFuture<RasmWordFinderPtr> buildFinder();
    CoFuture<void> warmRules(QList<std::shared_ptr<const RasmRule>> rules);

    Sources m_sources;
    RasmRepository* m_rasm = nullptr;
    std::optional<QHash<QString, QJsonObject>> m_table;
    std::shared_ptr<SharedResult<bool>> m_tablePending;
    QHash<QString, RasmPrintCutPtr> m_cuts;
    RasmWordFinderPtr m_finder;
    std::shared_ptr<SharedResult<RasmWordFinderPtr>> m_finderPending;
    QHash<QString, std::optional<QList<RasmPlace>>> m_places;
    int m_tableLoads = 0;
    int m_finderBuilds = 0;
};

} // namespace sq

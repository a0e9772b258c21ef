#pragma once

// The study ports answered from a small fixture file written by hand (the tests' and the
// test screen's "word_study_fixture.json"; its glossary, rare words, readings and groups are
// written as their packaged assets and read by the study data's own readers), with counters of the reads and a switch that
// fails the next corpus read once, for tests of the memo maps.

#include "features/quran/word_study/study_content.h"
#include "features/quran/word_study/word_study_facts.h"

#include <QtCore/QByteArray>

namespace sq {

class FixtureStudyContent final : public WordInfoPack,
                                  public QuranCorpusRepository,
                                  public NuzhaRepository,
                                  public StudyContentRepository,
                                  public RasmBookInk
{
    Q_OBJECT

public:
    // Throws std::runtime_error when the bytes are not a fixture.
    explicit FixtureStudyContent(const QByteArray& json, QObject* parent = nullptr);
    // The fixture compiled into the room (":/word_study/word_study_fixture.json").
    static QByteArray bundledFixture();
    // Registers one bundled fixture as every study port where none is registered yet.
    static FixtureStudyContent& registerBundled();
    // The pack state a test screen names: "installed", "failed", a progress such as "0.456",
    // anything else idle.
    static WordInfoPackState packStateNamed(const QString& name);
    // This fixture as every port of a read (no Quran text).
    WordStudySources sources();

    // Word-info pack.
    WordInfoPackState state() const override { return m_state; }
    void setState(const WordInfoPackState& state);
    QFuture<bool> download() override;
    QFuture<bool> isInstalled() override;
    QFuture<std::optional<WordInfo>> word(int surah, int ayah, int word) override;

    // Corpus.
    QFuture<QList<CorpusWord>> words(int surah, int ayah) override;
    QFuture<std::optional<CorpusRoot>> root(const QString& root) override;
    QFuture<QList<CorpusRootForm>> rootForms(const QString& root) override;
    QFuture<QList<CorpusPlace>> rootPlaces(const QString& root) override;

    QFuture<QList<NuzhaEntry>> forAyah(int surah, int ayah) override;

    QFuture<QList<QuizQuestion>> quiz() override;
    QFuture<WordReadingsIndex> readings() override;
    QFuture<std::optional<QString>> surahAims(int surah) override;
    QFuture<std::optional<AyahRangeNote>> passage(int surah, int ayah) override;
    QFuture<QList<AyahRangeNote>> benefits(int surah, int ayah) override;
    QFuture<TanzilIndex> tanzilat() override;
    QFuture<QList<PlacedMeaning>> gharib(int surah, int ayah) override;
    QFuture<QList<PlacedMeaning>> gharibFor(int surah, int ayah, int firstWord, int lastWord) override;

    QFuture<void> warm(const QList<std::shared_ptr<const RasmRule>>& rules) override;
    // The rasm entries of the fixture, as the packaged asset writes them.
    RasmRepository& rasm() { return *m_rasm; }

    // Reads asked for so far.
    int corpusReads = 0;
    int nuzhaReads = 0;
    int rootReads = 0;
    int installedChecks = 0;
    // The next corpus words read fails (once).
    bool failNextCorpusRead = false;
    // The pack's installed check never answers (a card that stays loading).
    bool holdInstalledChecks = false;
    // Answers the held installed checks with `installed` (what the pack said when asked).
    void releaseInstalledChecks(bool installed);

private:
    QHash<QString, QList<CorpusWord>> m_corpus; // by Hafs "surah:ayah"
    QHash<QString, CorpusRoot> m_roots;
    QHash<QString, QList<CorpusRootForm>> m_forms;
    QHash<QString, QList<CorpusPlace>> m_places;
    std::optional<JsonValue> m_nuzha;  // as the glossary asset
    std::optional<JsonValue> m_gharib; // as the rare-words asset
    WordReadingsIndex m_readings;
    TanzilIndex m_tanzil;
    std::unique_ptr<RasmRepository> m_rasm;
    QHash<WordReadingKey, WordInfo> m_info;
    WordInfoPackState m_state;
    QList<std::shared_ptr<QPromise<bool>>> m_heldChecks;
};

} // namespace sq

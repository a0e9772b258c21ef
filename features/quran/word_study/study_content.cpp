#include "features/quran/word_study/study_content.h"

#include "core/arabic_text/study_text_cleaner.h"
#include "core/ayah_numbering/ayah_numbering.h"
#include "core/registry/service_registry.h"

#include <QtCore/QRegularExpression>

namespace sq {

int CorpusPlace::mushafAyah() const
{
    const QList<int> numbers = qalunAyahNumbersForTafsir(surah, ayah);
    return numbers.isEmpty() ? ayah : numbers.first();
}

QString QalunReading::says() const
{
    // The statements end, where they say so, with what the reading leaves out
    // ("، ولا ..." or "، بترك ..."); the card shows what it says, not what it leaves.
    QString text = cleanStudyText(statement);
    for (const QString& cut : {QStringLiteral("، ولا "), QStringLiteral("، بترك ")}) {
        const qsizetype at = text.indexOf(cut);
        if (at > 0)
            text.truncate(at);
    }
    return text.trimmed();
}

QStringList WordReading::rules() const
{
    QStringList names;
    for (const QalunReading& statement : statements) {
        if (!statement.rule.isEmpty() && !names.contains(statement.rule))
            names.append(statement.rule);
    }
    return names;
}

size_t qHash(const WordReadingKey& key, size_t seed) noexcept
{
    return qHashMulti(seed, key.surah, key.ayah, key.word);
}

size_t qHash(const RasmRule& rule, size_t seed) noexcept
{
    return qHashMulti(seed, rule.id, rule.bookPage);
}

std::optional<WordReading> WordReadingsIndex::reading(int surah, int ayah, int word) const
{
    const auto it = readings.constFind(WordReadingKey{surah, ayah, word});
    if (it == readings.constEnd())
        return std::nullopt;
    return *it;
}

QList<TanzilMark> TanzilIndex::marksOfAyah(int surah, int ayah) const
{
    return marks.value(QString::number(surah) + u':' + QString::number(ayah));
}

QStringList rasmAyahWords(const QString& ayahText)
{
    static const QRegularExpression space(QStringLiteral("\\s+"));
    static const QRegularExpression number(QStringLiteral("^[0-9\\x{0660}-\\x{0669}]+$"));
    QStringList words;
    for (const QString& token : ayahText.split(space, Qt::SkipEmptyParts)) {
        if (token == u"\u06DE" || number.match(token).hasMatch())
            continue;
        words.append(token);
    }
    return words;
}

namespace {

class EmptyCorpusRepository final : public QuranCorpusRepository
{
public:
    QFuture<QList<CorpusWord>> words(int, int) override { return readyStudyFuture(QList<CorpusWord>{}); }
    QFuture<std::optional<CorpusRoot>> root(const QString&) override
    {
        return readyStudyFuture(std::optional<CorpusRoot>{});
    }
    QFuture<QList<CorpusRootForm>> rootForms(const QString&) override
    {
        return readyStudyFuture(QList<CorpusRootForm>{});
    }
    QFuture<QList<CorpusPlace>> rootPlaces(const QString&) override
    {
        return readyStudyFuture(QList<CorpusPlace>{});
    }
};

class EmptyNuzhaRepository final : public NuzhaRepository
{
public:
    QFuture<QList<NuzhaEntry>> forAyah(int, int) override { return readyStudyFuture(QList<NuzhaEntry>{}); }
};

class EmptyStudyContentRepository final : public StudyContentRepository
{
public:
    QFuture<QList<PlacedMeaning>> gharibFor(int, int, int, int) override
    {
        return readyStudyFuture(QList<PlacedMeaning>{});
    }
    QFuture<WordReadingsIndex> readings() override { return readyStudyFuture(WordReadingsIndex{}); }
    QFuture<TanzilIndex> tanzilat() override { return readyStudyFuture(TanzilIndex{}); }
};

class EmptyRasmRepository final : public RasmRepository
{
public:
    QFuture<QList<RasmEntry>> forWord(int, int, int) override { return readyStudyFuture(QList<RasmEntry>{}); }
};

class IdleRasmBookInk final : public RasmBookInk
{
public:
    QFuture<void> warm(const QList<RasmRule>&) override
    {
        QPromise<void> promise;
        promise.start();
        promise.finish();
        return promise.future();
    }
};

class AbsentWordInfoPack final : public WordInfoPack
{
public:
    WordInfoPackState state() const override { return {}; }
    QFuture<bool> download() override { return readyStudyFuture(false); }
    QFuture<bool> isInstalled() override { return readyStudyFuture(false); }
    QFuture<std::optional<WordInfo>> word(int, int, int) override
    {
        return readyStudyFuture(std::optional<WordInfo>{});
    }
};

} // namespace

void ensureStudyContentStandIns()
{
    ServiceRegistry& r = ServiceRegistry::global();
    r.lazyPut<QuranCorpusRepository>([] { return std::make_unique<EmptyCorpusRepository>(); });
    r.lazyPut<NuzhaRepository>([] { return std::make_unique<EmptyNuzhaRepository>(); });
    r.lazyPut<StudyContentRepository>([] { return std::make_unique<EmptyStudyContentRepository>(); });
    r.lazyPut<RasmRepository>([] { return std::make_unique<EmptyRasmRepository>(); });
    r.lazyPut<RasmBookInk>([] { return std::make_unique<IdleRasmBookInk>(); });
    r.lazyPut<WordInfoPack>([] { return std::make_unique<AbsentWordInfoPack>(); });
}

} // namespace sq

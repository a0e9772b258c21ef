/*
 * Checks how the translation of an ayah is chosen and read, from the built-in JSON asset or from a
 * chosen pack. Each test starts with cleared preferences, a rewritten asset in a temporary folder
 * and a new repository over an in-memory pack store. Tests change the asset, the packs or the
 * choice, ask for an ayah and turn the future into a plain outcome. The repository owns the fake
 * store, while the test keeps a raw pointer to it for adding files and for holding or counting
 * reads.
 */
#include "data/study/quran_translation_repository.h"

#include "core/ayah_numbering/ayah_numbering.h"
#include "core/compression/compression.h"
#include "core/prefs/preference_store.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QJsonArray>
#include <QtCore/QJsonDocument>
#include <QtCore/QJsonObject>
#include <QtCore/QPromise>
#include <QtCore/QTemporaryDir>
#include <QtTest/QtTest>

using namespace sq;

namespace {

// Keeps an exception apart from a read that succeeded without finding a text: the latter has
// failed false and text empty.
struct Outcome
{
    bool failed = false;
    std::optional<QString> text;
};

// Spins the event loop for up to 10 seconds, so work queued to this thread can finish the future.
// A read that hangs ends the whole run through qFatal, not just the one test.
Outcome outcomeOf(QFuture<std::optional<QString>> future)
{
    if (!QTest::qWaitFor([&] { return future.isFinished(); }, 10000))
        qFatal("a translation read did not finish");
    try {
        // result() rethrows what the read threw, so it has to be called inside the try.
        return {false, future.result()};
    } catch (...) {
        return {true, std::nullopt};
    }
}

// Builds a surah file as a Brotli-compressed JSON list of [ayah, text] pairs. The pairs take any
// JSON value, so tests can also write wrong types, such as 1.5 for the ayah or 7 for the text.
QByteArray packSurah(const QList<std::pair<QJsonValue, QJsonValue>>& pairs)
{
    QJsonArray list;
    for (const auto& [ayah, text] : pairs)
        list.append(QJsonArray{ayah, text});
    return brotliCompress(QJsonDocument(list).toJson(QJsonDocument::Compact));
}

// The pack store, with packs and surah files in memory; a held read waits for release().
class FakePacks : public TranslationPacks
{
public:
    QList<LibraryPackInfo> packs;
    QHash<QString, QByteArray> files; // "folder/surah"
    bool hold = false;
    QList<std::pair<std::shared_ptr<QPromise<std::optional<QByteArray>>>, QString>> held;
    // Gets one key for each surahBytes() call, held or not, which lets a test tell a cached answer
    // from a new read.
    QStringList reads;

    QFuture<QList<LibraryPackInfo>> installed() override { return QtFuture::makeReadyFuture(packs); }
    QString folderOf(const QString& id) override { return QStringLiteral("/packs/") + id; }
    QFuture<std::optional<QByteArray>> surahBytes(const QString& folder, int surah) override
    {
        const QString key = folder + u'/' + QString::number(surah);
        reads << key;
        const std::optional<QByteArray> bytes =
            files.contains(key) ? std::optional<QByteArray>(files.value(key)) : std::nullopt;
        if (!hold)
            return QtFuture::makeReadyFuture(bytes);
        // A QPromise cannot be copied, so the entry in held shares it through a pointer. The
        // future stays unfinished until release().
        auto promise = std::make_shared<QPromise<std::optional<QByteArray>>>();
        promise->start();
        held.append({promise, key});
        return promise->future();
    }
    // Answers the held reads in the order they came, with the files as they are now and not as
    // they were when asked. Clear hold first: a read started while a promise finishes would
    // otherwise be appended to the list being walked.
    void release()
    {
        for (auto& [promise, key] : held) {
            promise->addResult(files.contains(key) ? std::optional<QByteArray>(files.value(key)) : std::nullopt);
            promise->finish();
        }
        held.clear();
    }
};

} // namespace

class TstQuranTranslationRepository : public QObject
{
    Q_OBJECT

    QTemporaryDir m_assets;
    MemoryPreferenceStore m_prefs;
    // Borrowed: m_repo owns the store, and makeRepository() replaces both.
    FakePacks* m_packs = nullptr;
    std::unique_ptr<QuranTranslationRepository> m_repo;
    // A Qalun ayah over two Hafs ayahs, and one over one.
    int m_splitAyah = 0;
    QList<int> m_splitHafs;

    // Truncates the built-in asset, so only the given ayahs remain in it. Their numbers are Hafs
    // numbers.
    void writeBuiltIn(const QJsonArray& ayahs, const QJsonValue& meta = QJsonObject{{QStringLiteral("name"), QStringLiteral("Built-in")}})
    {
        QDir().mkpath(m_assets.filePath(QStringLiteral("assets/data")));
        QFile file(m_assets.filePath(QStringLiteral("assets/data/quran_translation_en.json")));
        QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(QJsonDocument(QJsonObject{{QStringLiteral("meta"), meta}, {QStringLiteral("ayahs"), ayahs}}).toJson());
    }
    static QJsonObject ayah(int s, int a, const QString& t)
    {
        return {{QStringLiteral("s"), s}, {QStringLiteral("a"), a}, {QStringLiteral("t"), t}};
    }
    void makeRepository()
    {
        // The raw pointer is taken before the move, which leaves packs null. Assigning m_repo
        // destroys the previous repository and its store, so packs and files added earlier have to
        // be added again.
        auto packs = std::make_unique<FakePacks>();
        m_packs = packs.get();
        m_repo = std::make_unique<QuranTranslationRepository>(&m_prefs, std::move(packs));
    }
    static LibraryPackInfo pack(const QString& id, std::optional<QString> language = std::nullopt)
    {
        LibraryPackInfo info;
        info.kind = LibraryPackKind::translation;
        info.id = id;
        info.title = QStringLiteral("Pack ") + id;
        info.language = language;
        return info;
    }

private slots:
    void initTestCase()
    {
        qputenv("SQ_ASSET_DIR", m_assets.path().toUtf8());
        // Searches surah 2 for the first Qalun ayah that stands for two Hafs ayahs instead of
        // fixing its number here. The surah has 286 ayahs in the Hafs count.
        for (int a = 1; a <= 286 && m_splitAyah == 0; ++a) {
            if (tafsirAyahNumbersForQalun(2, a).size() == 2) {
                m_splitAyah = a;
                m_splitHafs = tafsirAyahNumbersForQalun(2, a);
            }
        }
        QVERIFY(m_splitAyah > 0);
    }
    void init()
    {
        m_prefs.clear();
        // Only 1:1 has a built-in text by default, so the answer "In the name" shows that the
        // built-in asset was used.
        writeBuiltIn({ayah(1, 1, QStringLiteral("In the name"))});
        makeRepository();
    }

    void joinsTheHafsTextsOfAnAyah_data()
    {
        QTest::addColumn<QString>("first");
        QTest::addColumn<QString>("second");
        QTest::addColumn<QVariant>("expected"); // invalid: none
        QTest::newRow("both") << "First." << "Second." << QVariant(QStringLiteral("First.\n\nSecond."));
        // Each text is trimmed, and an empty one adds no blank line.
        QTest::newRow("second only") << "" << " Second. " << QVariant(QStringLiteral("Second."));
        // Spaces and newlines alone count as no text, so the answer is an empty optional and not
        // an empty string.
        QTest::newRow("blank is missing") << "  \n " << "" << QVariant();
    }
    void joinsTheHafsTextsOfAnAyah()
    {
        QFETCH(QString, first);
        QFETCH(QString, second);
        QFETCH(QVariant, expected);
        writeBuiltIn({ayah(2, m_splitHafs[0], first), ayah(2, m_splitHafs[1], second)});
        makeRepository();
        const Outcome got = outcomeOf(m_repo->getTranslation(2, m_splitAyah));
        QVERIFY(!got.failed);
        QCOMPARE(got.text.has_value(), expected.isValid());
        if (got.text)
            QCOMPARE(*got.text, expected.toString());
        QCOMPARE(m_repo->meta(), std::optional<TranslationMeta>(TranslationMeta{QStringLiteral("Built-in")}));
    }

    void aFailedBuiltInLoadIsTriedAgain()
    {
        QFile::remove(m_assets.filePath(QStringLiteral("assets/data/quran_translation_en.json")));
        makeRepository();
        // The file is missing, so this load fails. The same repository is asked again once the
        // file is back; a remembered failure would make that read fail too.
        QVERIFY(outcomeOf(m_repo->getTranslation(1, 1)).failed);
        writeBuiltIn({ayah(1, 1, QStringLiteral("In the name"))});
        QCOMPARE(outcomeOf(m_repo->getTranslation(1, 1)).text, std::optional<QString>(QStringLiteral("In the name")));
    }

    void aChosenPackNeverFallsBackToTheBuiltInText()
    {
        writeBuiltIn({ayah(1, 2, QStringLiteral("Praise")), ayah(1, 3, QStringLiteral("The Merciful"))});
        makeRepository();
        m_packs->packs = {pack(QStringLiteral("fr"))};
        m_packs->files.insert(QStringLiteral("/packs/fr/1"), packSurah({{2, QStringLiteral("Louange")}}));
        // Stored after the repository was made and without select(), so the choice has to be
        // picked up later than construction.
        m_prefs.setString(QuranTranslationRepository::kPreferenceKey, QStringLiteral("fr"));
        QCOMPARE(outcomeOf(m_repo->getTranslationForHafsAyahs(1, {2})).text, std::optional<QString>(QStringLiteral("Louange")));
        // The pack lacks Hafs 1:3: none, never the built-in text of it.
        QCOMPARE(outcomeOf(m_repo->getTranslationForHafsAyahs(1, {3})).text, std::optional<QString>());
        QCOMPARE(m_repo->meta(), std::optional<TranslationMeta>(TranslationMeta{QStringLiteral("Pack fr")}));
    }

    // The stored id becomes a folder name: only a safe id of an installed pack is used.
    void theStoredChoiceIsUsedOnlyWhenItNamesAnInstalledPack_data()
    {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<bool>("usesPack");
        QTest::newRow("installed") << "fr" << true;
        QTest::newRow("removed since") << "de" << false;
        QTest::newRow("a path") << "../x" << false;
        QTest::newRow("dot dot") << ".." << false;
        QTest::newRow("a slash") << "fr/x" << false;
    }
    void theStoredChoiceIsUsedOnlyWhenItNamesAnInstalledPack()
    {
        QFETCH(QString, stored);
        QFETCH(bool, usesPack);
        // Even a pack list that names the unsafe id does not make it a folder.
        m_packs->packs = {pack(QStringLiteral("fr")), pack(QStringLiteral("../x")), pack(QStringLiteral("..")),
                          pack(QStringLiteral("fr/x"))};
        // The unsafe ids get a file too, so using one as a folder would show up as "Pack text"
        // where the built-in text is expected.
        for (const QString& id : {QStringLiteral("fr"), QStringLiteral("../x"), QStringLiteral(".."), QStringLiteral("fr/x")})
            m_packs->files.insert(QStringLiteral("/packs/") + id + QStringLiteral("/1"), packSurah({{1, QStringLiteral("Pack text")}}));
        m_prefs.setString(QuranTranslationRepository::kPreferenceKey, stored);
        const Outcome got = outcomeOf(m_repo->getTranslation(1, 1));
        QCOMPARE(got.text, std::optional<QString>(usesPack ? QStringLiteral("Pack text") : QStringLiteral("In the name")));
        QCOMPARE(m_repo->pack().has_value(), usesPack);
        // A choice that cannot be used is passed over but stays in the preferences.
        QCOMPARE(m_prefs.getString(QuranTranslationRepository::kPreferenceKey), std::optional<QString>(stored));
    }

    void keepsTheLastSevenSurahsOfThePack()
    {
        m_packs->packs = {pack(QStringLiteral("fr"))};
        m_repo->select(pack(QStringLiteral("fr")));
        // Eight surahs go into a cache of seven: reading surah 8 pushes out surah 1 and leaves 2
        // to 8, oldest first.
        for (int surah = 1; surah <= 8; ++surah) {
            m_packs->files.insert(QStringLiteral("/packs/fr/%1").arg(surah), packSurah({{1, QStringLiteral("s%1").arg(surah)}}));
            QCOMPARE(outcomeOf(m_repo->getTranslationForHafsAyahs(surah, {1})).text,
                     std::optional<QString>(QStringLiteral("s%1").arg(surah)));
        }
        QCOMPARE(m_repo->cachedSurahs(), (QList<int>{2, 3, 4, 5, 6, 7, 8}));
        // A missing file is an empty surah, kept like any other.
        QCOMPARE(outcomeOf(m_repo->getTranslationForHafsAyahs(9, {1})).text, std::optional<QString>());
        QCOMPARE(m_repo->cachedSurahs().last(), 9);
        // The empty surah 9 is already cached, so asking for it again must not add a read.
        const qsizetype reads = m_packs->reads.size();
        outcomeOf(m_repo->getTranslationForHafsAyahs(9, {1}));
        QCOMPARE(m_packs->reads.size(), reads);
    }

    void aReadOfTheOldChoiceNeverAnswersForTheNew()
    {
        m_packs->packs = {pack(QStringLiteral("fr")), pack(QStringLiteral("id"))};
        m_packs->files.insert(QStringLiteral("/packs/fr/2"), packSurah({{1, QStringLiteral("Ceci")}}));
        m_packs->files.insert(QStringLiteral("/packs/id/2"), packSurah({{1, QStringLiteral("Kitab")}}));
        m_repo->select(pack(QStringLiteral("fr")));
        m_packs->hold = true;
        QFuture<std::optional<QString>> old = m_repo->getTranslationForHafsAyahs(2, {1});
        QVERIFY(!old.isFinished());
        m_repo->select(pack(QStringLiteral("id")));
        QFuture<std::optional<QString>> fresh = m_repo->getTranslationForHafsAyahs(2, {1});
        m_packs->hold = false;
        // Both reads finish here, the one from "fr" first. Its caller still gets "Ceci", but that
        // text must not be cached as surah 2 of the new choice.
        m_packs->release();
        QCOMPARE(outcomeOf(old).text, std::optional<QString>(QStringLiteral("Ceci")));
        QCOMPARE(outcomeOf(fresh).text, std::optional<QString>(QStringLiteral("Kitab")));
        QCOMPARE(m_repo->cachedSurahs(), QList<int>{2});
        QCOMPARE(outcomeOf(m_repo->getTranslationForHafsAyahs(2, {1})).text, std::optional<QString>(QStringLiteral("Kitab")));
    }

    void aBadPackFileFailsAndIsNotKept_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::newRow("not Brotli") << QByteArray("not brotli");
        // Valid JSON, but an object where a list is expected.
        QTest::newRow("not a list") << brotliCompress("{\"1\": \"x\"}");
        QTest::newRow("ayah zero") << packSurah({{0, QStringLiteral("x")}});
        QTest::newRow("ayah a fraction") << packSurah({{1.5, QStringLiteral("x")}});
        QTest::newRow("ayah as text") << packSurah({{QStringLiteral("1"), QStringLiteral("x")}});
        QTest::newRow("text a number") << packSurah({{1, 7}});
        // 17,825,792 spaces pack into far fewer bytes, so the size shows only while inflating.
        QTest::newRow("too large inflated") << brotliCompress(QByteArray(17 * 1024 * 1024, ' '));
    }
    void aBadPackFileFailsAndIsNotKept()
    {
        QFETCH(QByteArray, bytes);
        m_packs->packs = {pack(QStringLiteral("fr"))};
        m_repo->select(pack(QStringLiteral("fr")));
        m_packs->files.insert(QStringLiteral("/packs/fr/1"), bytes);
        QVERIFY(outcomeOf(m_repo->getTranslationForHafsAyahs(1, {1})).failed);
        // A failed surah leaves no cache entry, unlike a missing file, so replacing the file is
        // enough for the next read to succeed.
        QVERIFY(m_repo->cachedSurahs().isEmpty());
        // 1.0 is a whole number and is accepted, where the 1.5 of the rows above is refused.
        m_packs->files.insert(QStringLiteral("/packs/fr/1"), packSurah({{1.0, QStringLiteral("Good")}}));
        QCOMPARE(outcomeOf(m_repo->getTranslationForHafsAyahs(1, {1})).text, std::optional<QString>(QStringLiteral("Good")));
    }

    void directionAndNameFollowTheChoice()
    {
        QSignalSpy selections(m_repo.get(), &QuranTranslationRepository::selectionChanged);
        m_repo->select(pack(QStringLiteral("ar1"), QStringLiteral("ar")));
        QVERIFY(m_repo->isRtl());
        m_repo->select(pack(QStringLiteral("en2"), QStringLiteral("en")));
        QVERIFY(!m_repo->isRtl());
        // Without a language the direction is left to right.
        m_repo->select(pack(QStringLiteral("x")));
        QVERIFY(!m_repo->isRtl());
        // Selecting nothing returns to the built-in text and removes the stored key.
        m_repo->select(std::nullopt);
        QVERIFY(!m_repo->isRtl());
        QVERIFY(!m_prefs.contains(QuranTranslationRepository::kPreferenceKey));
        // The result is not needed: the read loads the built-in asset, whose meta gives the name
        // checked next.
        outcomeOf(m_repo->getTranslation(1, 1));
        QCOMPARE(m_repo->meta(), std::optional<TranslationMeta>(TranslationMeta{QStringLiteral("Built-in")}));
        // Each select() counts once, the return to the built-in text included: "ar1", "en2", "x"
        // and none make 4.
        QCOMPARE(selections.count(), 4);
        QCOMPARE(m_repo->selection(), 4);
    }
};

QTEST_GUILESS_MAIN(TstQuranTranslationRepository)
#include "tst_quran_translation_repository.moc"

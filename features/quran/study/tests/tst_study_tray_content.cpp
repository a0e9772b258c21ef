// The tray's study port over a registry of the test's own: the translation of a Qalun ayah
// over two Hafs ayahs, and an open tray that loads it again when another translation is
// chosen (and only it).

#include "core/ayah_numbering/ayah_numbering.h"
#include "core/compression/compression.h"
#include "core/prefs/preference_store.h"
#include "core/prefs/preferences.h"
#include "core/registry/service_registry.h"
#include "data/quran_notes/quran_notes_repository.h"
#include "data/study/quran_translation_repository.h"
#include "features/quran/study/study_tray_content.h"
#include "features/quran/study/study_translation_card.h"
#include "features/quran/tray/ayah_tray_cards.h"
#include "features/quran/tray/ayah_tray_state.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QJsonArray>
#include <QtCore/QJsonDocument>
#include <QtCore/QJsonObject>
#include <QtCore/QTemporaryDir>
#include <QtTest/QSignalSpy>
#include <QtTest/QtTest>

using namespace sq;
using namespace Qt::StringLiterals;

namespace {

// One installed pack whose surah 2 holds the two Hafs ayahs.
class OnePack : public TranslationPacks
{
public:
    // Answers with a finished future, as surahBytes does, so the fake adds no waiting of its own.
    QFuture<QList<LibraryPackInfo>> installed() override
    {
        LibraryPackInfo pack;
        pack.kind = LibraryPackKind::translation;
        pack.id = u"fr"_s;
        pack.title = u"Pack fr"_s;
        pack.language = u"fr"_s;
        return QtFuture::makeReadyFuture(QList<LibraryPackInfo>{pack});
    }
    // The test creates no such folder; the pack's verses come from surahBytes.
    QString folderOf(const QString& id) override { return u"/packs/"_s + id; }
    QFuture<std::optional<QByteArray>> surahBytes(const QString&, int surah) override
    {
        // A surah the pack lacks is a successful read holding no bytes, not a failed future.
        if (surah != 2)
            return QtFuture::makeReadyFuture(std::optional<QByteArray>());
        // A pack's surah is a JSON array of [ayah, text] pairs under Hafs numbers, compressed with
        // Brotli. The first text differs from the built-in file's "First." and so shows which
        // translation was read; the second is the same in both.
        const QJsonArray pairs{QJsonArray{197, u"Premier."_s}, QJsonArray{198, u"Second."_s}};
        return QtFuture::makeReadyFuture(
            std::optional<QByteArray>(brotliCompress(QJsonDocument(pairs).toJson(QJsonDocument::Compact))));
    }
};

// Lets a tray be built without a window around it; a request to close does nothing.
class QuietHost : public AyahTrayHost
{
public:
    void close() override {}
};

// Waits with the event loop running, so continuations queued to this thread can finish the future.
// QVERIFY can't be used in a function that returns a value, so a load still open after 10 seconds
// ends the whole run through qFatal.
template <class T>
T settled(QFuture<T> future)
{
    if (!QTest::qWaitFor([&] { return future.isFinished(); }, 10000))
        qFatal("a study load did not finish");
    // Both branches rethrow an exception stored in the future, so a failed load doesn't pass
    // unnoticed.
    if constexpr (std::is_void_v<T>)
        future.waitForFinished();
    else
        return future.result();
}

} // namespace

class TstStudyTrayContent : public QObject
{
    Q_OBJECT

    QTemporaryDir m_assets;
    // The repository in the registry keeps a pointer to this store. Members are destroyed in
    // reverse order, so the store must stay declared before the registry.
    MemoryPreferenceStore m_prefs;
    ServiceRegistry m_registry;
    // Borrowed: the registry owns the repository, and the pointer dangles once cleanupTestCase has
    // cleared it.
    QuranTranslationRepository* m_translations = nullptr;

private slots:
    void initTestCase()
    {
        // The ayah numbers in both translations and in the requests rest on this mapping. If it
        // changes, the run stops here instead of failing later on missing text.
        QCOMPARE(tafsirAyahNumbersForQalun(2, 196), QList<int>({197, 198}));
        const QString path = m_assets.filePath(u"assets/data/quran_translation_en.json"_s);
        // QFile creates the file but not the folders above it.
        QDir().mkpath(QFileInfo(path).absolutePath());
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        const QJsonArray ayahs{QJsonObject{{u"s"_s, 2}, {u"a"_s, 197}, {u"t"_s, u"First."_s}},
                               QJsonObject{{u"s"_s, 2}, {u"a"_s, 198}, {u"t"_s, u"Second."_s}}};
        file.write(QJsonDocument(QJsonObject{{u"meta"_s, QJsonObject{{u"name"_s, u"Built-in"_s}}}, {u"ayahs"_s, ayahs}})
                       .toJson());
        file.close();
        // Points the asset lookup at the temporary folder. It is set before the repository is
        // made, so the built-in translation comes from the file just written.
        qputenv("SQ_ASSET_DIR", m_assets.path().toUtf8());
        Preferences::installForTesting(std::make_unique<MemoryPreferenceStore>());
        // SQLite keeps a database of this name in memory, so the notes leave no file behind.
        QuranNotesRepository::installSharedForTesting(std::make_unique<QuranNotesRepository>(u":memory:"_s));
        m_translations = &m_registry.put<QuranTranslationRepository>(
            std::make_unique<QuranTranslationRepository>(&m_prefs, std::make_unique<OnePack>()));
    }

    void cleanupTestCase()
    {
        m_registry.clear();
        QuranNotesRepository::installSharedForTesting(nullptr);
    }

    // The cards keep shared state, which is reset before each test so that none depends on the one
    // before.
    void init() { AyahTrayCards::resetForTesting(); }

    void translationOfTwoHafsAyahs()
    {
        StudyTrayContent content(m_registry);
        QVERIFY(content.hasLoader(TraySection::Translation));
        // The request holds the surah, the Qalun ayah and its Hafs ayahs. The text is looked up by
        // the Hafs numbers, and the two parts are joined by a blank line.
        const QVariant text = settled(content.load(TraySection::Translation, {2, 196, {197, 198}}));
        QCOMPARE(text.toString(), u"First.\n\nSecond."_s);
        // An ayah the translation lacks: none, an invalid value.
        QVERIFY(!settled(content.load(TraySection::Translation, {3, 1, {1}})).isValid());
    }

    // Loads the tray with the built-in text, chooses the pack, and checks that one notice leads to
    // a reload of the translation alone. The revision numbers show which sections changed.
    void anOpenTrayReloadsTheTranslationOnAnotherChoice()
    {
        StudyTrayContent content(m_registry);
        QuietHost host;
        // The tray uses both the host and the content, so it is declared last and destroyed first.
        AyahTrayState tray(host, &content);
        AyahTrayInputs in;
        in.surah = 2;
        in.ayah = 196;
        in.tafsirAyahNumbers = {197, 198};
        in.areaSize = QSizeF(500, 900);
        tray.setInputs(in);
        QTRY_COMPARE(tray.sectionValue(TraySection::Translation).toString(), u"First.\n\nSecond."_s);
        // Balagha's first load must be over before its revision is noted below; a late finish
        // could change it and look like a reload.
        QTRY_VERIFY(!tray.sectionLoading(TraySection::Balagha));

        // Made after the first load, so it counts only the notices that follow the new choice.
        QSignalSpy notices(&content, &TrayStudyContent::sectionChanged);
        const int balagha = tray.revisionOf(TraySection::Balagha);
        const int translation = tray.revisionOf(TraySection::Translation);
        std::optional<LibraryPackInfo> pack = settled(OnePack().installed()).value(0);
        // Waits for the choice to finish, so the notice can be counted straight after without
        // polling. The tray's reload comes later and does need QTRY.
        settled(m_translations->select(pack));
        QCOMPARE(notices.count(), 1);
        QCOMPARE(notices.at(0).at(0).value<TraySection>(), TraySection::Translation);
        QTRY_COMPARE(tray.sectionValue(TraySection::Translation).toString(), u"Premier.\n\nSecond."_s);
        // Only a rise is required, as one reload may change the revision more than once.
        QVERIFY(tray.revisionOf(TraySection::Translation) > translation);
        QCOMPARE(tray.revisionOf(TraySection::Balagha), balagha);

        // Back to the built-in translation.
        settled(m_translations->select(std::nullopt));
        QTRY_COMPARE(tray.sectionValue(TraySection::Translation).toString(), u"First.\n\nSecond."_s);
    }

    // The translation reader's section and subtitle: the source and direction of the
    // translation in force, "English" before the built-in one has been read.
    void translationReaderFollowsTheTranslation()
    {
        // The last argument is the right-to-left flag: false gives "ltr" here, true gives "rtl"
        // below, even when there is no translation data to name a source.
        const QVariantMap builtIn = translationReaderSection(u"Text"_s, TranslationMeta{u"Built-in"_s}, false);
        QCOMPARE(builtIn.value(u"body"_s).toString(), u"Text"_s);
        QVERIFY(builtIn.value(u"heading"_s).isNull());
        QCOMPARE(builtIn.value(u"source"_s).toString(), u"Built-in"_s);
        QCOMPARE(builtIn.value(u"direction"_s).toString(), u"ltr"_s);
        const QVariantMap unread = translationReaderSection({}, std::nullopt, true);
        QVERIFY(unread.value(u"source"_s).isNull());
        QCOMPARE(unread.value(u"direction"_s).toString(), u"rtl"_s);
        QCOMPARE(translationReaderSubtitle(std::nullopt), u"English"_s);
        QCOMPARE(translationReaderSubtitle(TranslationMeta{u"Pack"_s}), u"Pack"_s);
    }
};

QTEST_GUILESS_MAIN(TstStudyTrayContent)
#include "tst_study_tray_content.moc"

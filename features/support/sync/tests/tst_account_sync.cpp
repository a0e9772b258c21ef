/*
 * Checks that the adapter list is complete and ordered, that separate lists share one marks store,
 * and that start-up leaves no trace. Preferences live in memory, files go to temporary folders and
 * requests to a fake client, so each kind of side effect can be counted. The preference store and
 * the folders are shared by the whole run, and initTestCase() sets them up before the first test.
 */
#include "core/net/testing/fake_http_client.h"
#include "core/prefs/preference_store.h"
#include "core/prefs/preferences.h"
#include "core/registry/service_registry.h"
#include "data/khatma/khatma_repository.h"
#include "data/quran_notes/quran_notes_repository.h"
#include "features/support/sync/account_sync.h"
#include "features/support/sync/sync_adapters.h"
#include "features/tasmee/exam/exam_store.h"
#include "tests/support/temp_app_folders.h"

#include <QtCore/QDirIterator>
#include <QtTest/QTest>

using namespace sq;
using namespace Qt::Literals::StringLiterals;

class TestAccountSync : public QObject
{
    Q_OBJECT

    testing::TempAppFolders m_folders;
    // Not owned: Preferences holds the store, and this pointer only lets the last test read its
    // keys.
    MemoryPreferenceStore* m_prefs = nullptr;

    // Every file and folder under the test's application folders.
    QStringList written() const
    {
        QStringList out;
        QDirIterator it(m_folders.root(), QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden, QDirIterator::Subdirectories);
        while (it.hasNext())
            out << it.next();
        return out;
    }

private slots:
    void initTestCase()
    {
        QVERIFY(m_folders.isValid());
        auto prefs = std::make_unique<MemoryPreferenceStore>();
        // Taken before the move, which leaves `prefs` empty.
        m_prefs = prefs.get();
        Preferences::installForTesting(std::move(prefs));
    }

    void theTenAdaptersInTheirOrder()
    {
        const SyncAdapterList list = quranSyncAdapters();
        QStringList names;
        QList<int> listBased;
        for (size_t i = 0; i < list.size(); ++i) {
            names << list[i]->storeName();
            if (dynamic_cast<const sync_detail::PrefsListAdapter*>(list[i].get()))
                listBased << int(i);
        }
        // Comparing whole lists also fixes the length at ten. A failed QCOMPARE leaves the
        // function, so the indexes up to 9 below are only reached when they exist.
        QCOMPARE(names, (QStringList{u"marks"_s, u"ayah_bookmarks"_s, u"page_bookmarks"_s, u"last_read"_s, u"khatma"_s,
                                     u"khatma_days"_s, u"reciter_arrangement"_s, u"words_missed"_s, u"exams"_s,
                                     u"exam_weak_points"_s}));
        QVERIFY(dynamic_cast<const MarksSyncAdapter*>(list[0].get()));
        QVERIFY(dynamic_cast<const KhatmaSyncAdapter*>(list[4].get()));
        QVERIFY(dynamic_cast<const ReciterArrangementSyncAdapter*>(list[6].get()));
        QVERIFY(dynamic_cast<const ExamWeakSyncAdapter*>(list[9].get()));
        // Only the two bookmark lists are held in the preference store.
        QCOMPARE(listBased, (QList<int>{1, 2}));
    }

    void twoCallsAreTwoListsOverTheSameMarksStore()
    {
        const SyncAdapterList first = quranSyncAdapters();
        // Taken between the two calls, so the comparison at the end shows that the second one did
        // not replace the plan store.
        KhatmaRepository* plans = &KhatmaRepository::shared();
        const SyncAdapterList second = quranSyncAdapters();
        QCOMPARE(first.size(), second.size());
        for (size_t i = 0; i < first.size(); ++i)
            QVERIFY(first[i].get() != second[i].get());
        auto* marksA = dynamic_cast<const MarksSyncAdapter*>(first[0].get());
        auto* marksB = dynamic_cast<const MarksSyncAdapter*>(second[0].get());
        // Both casts give null for another type, so this must hold before the pointers are used.
        QVERIFY(marksA && marksB);
        QCOMPARE(&marksA->repository(), &marksB->repository());
        QCOMPARE(&marksA->repository(), &QuranNotesRepository::shared());
        QCOMPARE(&KhatmaRepository::shared(), plans);
    }

    // Start-up's call: finished at once, the exam store registered, and no request, no
    // preference and no file, also after the event loop has run and on a second call.
    void startingSendsStoresAndWritesNothing()
    {
        ServiceRegistry& registry = ServiceRegistry::global();
        auto& client = registry.put<HttpClient>(std::make_unique<testing::FakeHttpClient>());
        // The folders may already hold something from earlier tests, so the state before the calls
        // is the measure, not an empty tree.
        const QStringList before = written();
        for (int call = 0; call < 2; ++call) {
            const QFuture<void> started = startAccountSync();
            QVERIFY(started.isFinished());
            // Lets the event loop run, so that work merely queued by the call would show up in the
            // checks below.
            QTest::qWait(200);
        }
        // Asked before the test calls instance() itself, so the registration cannot come from that
        // call.
        QVERIFY(registry.isRegistered<ExamStore>());
        QCOMPARE(&ExamStore::instance(), &ExamStore::instance());
        QCOMPARE(ExamStore::instance().changes(), 0);
        QVERIFY(static_cast<testing::FakeHttpClient&>(client).requests().isEmpty());
        // No key at all is expected, which covers the earlier tests too, as they used the same
        // store.
        QCOMPARE(m_prefs->keys(), QStringList());
        QCOMPARE(written(), before);
    }
};

QTEST_GUILESS_MAIN(TestAccountSync)
#include "tst_account_sync.moc"

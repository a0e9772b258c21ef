/*
 * Saves a book's id through a preference store and loads it back, then repeats both calls with
 * stores that cannot be had. Each test passes a lookup that returns a future of the store, as the
 * code under test expects. Loads are waited for with awaited(); after a save, settle() runs the
 * pending events before anything is checked.
 */
#include "core/prefs/preference_store.h"
#include "data/tafsir/tafsir_book_memory.h"

#include <QtCore/QCoreApplication>
#include <QtTest/QTest>

using namespace sq;

namespace {

// A future still running after two seconds gives a text no test expects, so a hang fails a
// comparison; result() would block on it instead. An exception held by a finished future is
// rethrown by result().
std::optional<QString> awaited(QFuture<std::optional<QString>> future)
{
    if (!QTest::qWaitFor([&future] { return future.isFinished(); }, 2000))
        return QStringLiteral("<unfinished>");
    return future.result();
}

// Several rounds, because handling one event may post another.
void settle()
{
    for (int i = 0; i < 4; ++i)
        QCoreApplication::processEvents();
}

} // namespace

class TestTafsirBookMemory : public QObject
{
    Q_OBJECT

private slots:
    void remembersTheChosenBook();
    void aFailingStoreRemembersNothingAndThrowsNothing_data();
    void aFailingStoreRemembersNothingAndThrowsNothing();
};

void TestTafsirBookMemory::remembersTheChosenBook()
{
    MemoryPreferenceStore prefs;
    // The lookup holds `prefs` by reference, so the store has to outlive every call made with it.
    const TafsirBookMemory::StoreLookup store = [&prefs] { return QtFuture::makeReadyFuture<PreferenceStore*>(&prefs); };
    QCOMPARE(awaited(TafsirBookMemory::load(store)), std::optional<QString>());
    TafsirBookMemory::save(QStringLiteral("tafsir_sample_3"), store);
    settle();
    QCOMPARE(prefs.getString(QStringLiteral("tafsir_last_book")), std::optional<QString>(QStringLiteral("tafsir_sample_3")));
    QCOMPARE(awaited(TafsirBookMemory::load(store)), std::optional<QString>(QStringLiteral("tafsir_sample_3")));
    // Another kind under the key is no book.
    prefs.setInt(QStringLiteral("tafsir_last_book"), 3);
    QCOMPARE(awaited(TafsirBookMemory::load(store)), std::optional<QString>());
}

void TestTafsirBookMemory::aFailingStoreRemembersNothingAndThrowsNothing_data()
{
    QTest::addColumn<int>("how");
    QTest::newRow("no store") << 0;
    QTest::newRow("a failed lookup") << 1;
    QTest::newRow("a throwing lookup") << 2;
}

void TestTafsirBookMemory::aFailingStoreRemembersNothingAndThrowsNothing()
{
    QFETCH(int, how);
    // Three different failures: a ready future with a null store, a future that carries an
    // exception, and an exception thrown before there is any future.
    const TafsirBookMemory::StoreLookup store = [how]() -> QFuture<PreferenceStore*> {
        if (how == 0)
            return QtFuture::makeReadyFuture<PreferenceStore*>(nullptr);
        if (how == 1)
            return QtFuture::makeExceptionalFuture<PreferenceStore*>(std::make_exception_ptr(std::runtime_error("store")));
        throw std::runtime_error("store");
    };
    QCOMPARE(awaited(TafsirBookMemory::load(store)), std::optional<QString>());
    TafsirBookMemory::save(QStringLiteral("tafsir_muyassar"), store);
    settle();
}

// qWaitFor() and processEvents() need an application object, though no GUI.
QTEST_GUILESS_MAIN(TestTafsirBookMemory)
#include "tst_tafsir_book_memory.moc"

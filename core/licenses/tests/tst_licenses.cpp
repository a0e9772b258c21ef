/*
 * Checks that a licence text is fetched anew at each enumeration and that a source which throws
 * costs only its own entries. Both tests work on the registry's shared static state: they add
 * their sources first, then enumerate into a future and let the event loop run until it finishes.
 */
#include "core/licenses/license_registry.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QPromise>
#include <QtCore/QTemporaryDir>
#include <QtTest/QTest>

using namespace sq;
using namespace Qt::Literals::StringLiterals;

class LicensesTest : public QObject
{
    Q_OBJECT

private slots:
    // Runs after each test, failed ones too; a source left behind would spoil the count of 1
    // below.
    void cleanup() { LicenseRegistry::resetForTesting(); }

    void theIconLicenceIsReadAtEachEnumeration()
    {
        QTemporaryDir root;
        QVERIFY(root.isValid());
        qputenv("SQ_ASSET_DIR", root.path().toUtf8());
        QDir(root.path()).mkpath(u"assets/icons/islamicons"_s);
        const QString path = root.filePath(u"assets/icons/islamicons/LICENSE"_s);
        // The file closes as the lambda returns, so the text is on disk before the next
        // enumeration.
        auto write = [&](const QByteArray& text) {
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
            file.write(text);
        };
        write("first");
        registerIslamiconsLicense();
        QCOMPARE(LicenseRegistry::sourceCount(), 1);
        QFuture<QList<LicenseEntry>> first = LicenseRegistry::entries();
        QTRY_VERIFY(first.isFinished());
        QCOMPARE(first.result(), (QList<LicenseEntry>{{{u"Islamicons"_s}, u"first"_s}}));
        write("second");
        QFuture<QList<LicenseEntry>> second = LicenseRegistry::entries();
        QTRY_VERIFY(second.isFinished());
        QCOMPARE(second.result().value(0).text, u"second"_s);
        qunsetenv("SQ_ASSET_DIR");
    }

    void aFailingSourceGivesNothing()
    {
        // Throws in the call itself, before any future exists to carry the failure.
        LicenseRegistry::addSource([]() -> QFuture<QList<LicenseEntry>> { throw std::runtime_error("broken"); });
        LicenseRegistry::addSource([] {
            QPromise<QList<LicenseEntry>> p;
            p.start();
            p.addResult(QList<LicenseEntry>{{{u"b"_s}, u"B"_s}});
            p.finish();
            return p.future();
        });
        // Announced before the enumeration; the test also fails if this message never comes.
        QTest::ignoreMessage(QtDebugMsg, "licenses: broken");
        QFuture<QList<LicenseEntry>> all = LicenseRegistry::entries();
        QTRY_VERIFY(all.isFinished());
        QCOMPARE(all.result().size(), 1);
    }
};

QTEST_GUILESS_MAIN(LicensesTest)
#include "tst_licenses.moc"

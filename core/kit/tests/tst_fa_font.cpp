#include "core/kit/fa_font.h"
#include "core/theme/app_text_styles.h"

#include <QtCore/QDir>
#include <QtCore/QFileInfo>
#include <QtGui/QFontDatabase>
#include <QtGui/QGuiApplication>
#include <QtTest/QSignalSpy>
#include <QtTest/QTest>

using namespace sq;

// The icon font of a window that is already rendering must not be registered a second time:
// every registration makes Qt lay out all text again, from the render thread too, which raced
// the UI thread's layout and crashed the program at start.
class TestFaFont : public QObject
{
    Q_OBJECT

private slots:
    void takesTheFamiliesStartUpInstalledWithoutRegisteringAgain()
    {
        const QString fonts = qEnvironmentVariable("SQ_SAMPLE_ASSET_DIR") + QStringLiteral("/assets/fonts");
        if (!QFileInfo::exists(QDir(fonts).filePath(QFileInfo(QLatin1String(FaFont::kSolidKey)).fileName())))
            QSKIP("the sample assets are not built");
        qputenv("SQ_ASSET_DIR", qgetenv("SQ_SAMPLE_ASSET_DIR"));

        QVERIFY(AppFonts::installBundled(fonts) >= 2);
        const QStringList solid = AppFonts::installedFamilies(QStringLiteral("fa-solid-900.ttf"));
        const QStringList regular = AppFonts::installedFamilies(QStringLiteral("fa-regular-400.ttf"));
        QVERIFY(!solid.isEmpty());
        QVERIFY(!regular.isEmpty());
        QVERIFY(AppFonts::installedFamilies(QStringLiteral("absent.ttf")).isEmpty());

        QSignalSpy databaseChanges(qGuiApp, &QGuiApplication::fontDatabaseChanged);
        FaFont* font = FaFont::instance();
        QSignalSpy loaded(font, &FaFont::loadedChanged);
        font->load();
        QVERIFY(font->available());
        QCOMPARE(font->solidFamily(), solid.first());
        QCOMPARE(font->regularFamily(), regular.first());
        QCOMPARE(loaded.count(), 2);
        QCOMPARE(databaseChanges.count(), 0);
    }
};

QTEST_MAIN(TestFaFont)
#include "tst_fa_font.moc"

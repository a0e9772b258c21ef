// The host over a real (offscreen) window on two screens: a 1920 × 1080 primary and a
// 1280 × 1024 monitor to its right.

#include "core/main_window/main_window_host.h"

#include <QtCore/QTemporaryFile>
#include <QtGui/QGuiApplication>
#include <QtGui/QScreen>
#include <QtQuick/QQuickWindow>
#include <QtTest/QtTest>

using namespace sq;

namespace {

// What the store was asked and what it answers. Kept outside the store, because the host owns that
// once it is handed over.
struct StoreLog
{
    std::optional<QByteArray> saved;
    int reads = 0;
    QList<QByteArray> writes;
};

class RecordingStore final : public WindowPlacementStore
{
public:
    explicit RecordingStore(StoreLog& log) : m_log(log) {}
    std::optional<QByteArray> read() override
    {
        // Counted even when nothing is saved, so a test can prove that no read took place.
        ++m_log.reads;
        return m_log.saved;
    }
    void write(const QByteArray& bytes) override { m_log.writes << bytes; }

private:
    StoreLog& m_log;
};

// A stored value as the host would find it. It is encoded without forSaving(), so a row gets
// exactly the show command it names.
QByteArray placement(QRect normal, quint32 showCmd = WindowPlacementRecord::kShowNormal)
{
    WindowPlacementRecord record;
    record.showCmd = showCmd;
    record.setNormalRect(normal);
    return record.encode();
}

WindowPlacementRecord lastWritten(const StoreLog& log)
{
    // last() needs a non-empty list; without a write a default record goes to the comparisons
    // instead.
    if (log.writes.isEmpty())
        return {};
    return WindowPlacementRecord::decode(log.writes.last()).value_or(WindowPlacementRecord{});
}

} // namespace

// Each test opens a window through a host over a recording store, changes the window or closes it,
// and compares the geometry and the log. The expected numbers rest on the two screens that main()
// sets up before the application starts.
class TestMainWindowHost : public QObject
{
    Q_OBJECT

    std::unique_ptr<QQuickWindow> m_window;
    StoreLog m_log;

    // Set m_log.saved before calling this, since the host reads the store while it prepares the
    // window. The host is a child of the window, so the returned pointer lasts only until m_window
    // is replaced or reset.
    MainWindowHost* show(bool remember)
    {
        m_window = std::make_unique<QQuickWindow>();
        auto* host = new MainWindowHost(std::make_unique<RecordingStore>(m_log), remember, m_window.get());
        host->prepareAndShow(m_window.get());
        return host;
    }

private slots:
    // Runs before each data row as well, so no row sees the writes or the window of the one
    // before.
    void init()
    {
        m_log = {};
        m_window.reset();
    }

    // Guards the numbers below: if the screen configuration was not taken up, this fails and
    // explains the other failures.
    void screensAsConfigured()
    {
        QCOMPARE(QGuiApplication::screens().size(), 2);
        QCOMPARE(QGuiApplication::primaryScreen()->availableGeometry(), QRect(0, 0, 1920, 1080));
    }

    void opensWhereTheSavedValueSays_data()
    {
        QTest::addColumn<std::optional<QByteArray>>("saved");
        QTest::addColumn<QRect>("geometry");
        QTest::addColumn<bool>("maximized");

        // (1920 − 1180) / 2 = 370 and (1080 − 860) / 2 = 110.
        const QRect centred(370, 110, 1180, 860);
        QTest::newRow("nothing saved: centred") << std::optional<QByteArray>() << centred << false;
        QTest::newRow("saved on the primary") << std::optional(placement(QRect(100, 60, 900, 700))) << QRect(100, 60, 900, 700)
                                               << false;
        QTest::newRow("saved on the second monitor")
            << std::optional(placement(QRect(2000, 100, 1000, 800))) << QRect(2000, 100, 1000, 800) << false;
        // The second monitor ends at x = 3200, so a window 800 wide moves left to 3200 − 800 =
        // 2400; its height already fits and y stays 100.
        QTest::newRow("saved mostly off the right edge: moved on")
            << std::optional(placement(QRect(2900, 100, 800, 700))) << QRect(2400, 100, 800, 700) << false;
        QTest::newRow("saved beyond every screen: centred")
            << std::optional(placement(QRect(5000, 4000, 900, 700))) << centred << false;
        // One byte short of the 44 of a full record, so it doesn't decode and the centred geometry
        // stands.
        QTest::newRow("43 bytes: centred") << std::optional(placement(QRect(100, 60, 900, 700)).left(43)) << centred << false;
        QTest::newRow("saved maximised")
            << std::optional(placement(QRect(100, 60, 900, 700), WindowPlacementRecord::kShowMaximized))
            << QRect(100, 60, 900, 700) << true;
    }
    void opensWhereTheSavedValueSays()
    {
        QFETCH(std::optional<QByteArray>, saved);
        QFETCH(QRect, geometry);
        QFETCH(bool, maximized);
        m_log.saved = saved;
        MainWindowHost* host = show(true);
        QVERIFY(m_window->isVisible());
        QCOMPARE(m_window->minimumSize(), QSize(760, 620));
        QCOMPARE(bool(m_window->windowStates() & Qt::WindowMaximized), maximized);
        // A maximised window was given its restored rectangle before the show, so the system
        // brings it back on un-maximising; a close keeps it.
        QCOMPARE(host->normalGeometry(), geometry);
        // A maximised window's own geometry is no longer the restored rectangle, so it is compared
        // only when normal.
        if (!maximized)
            QCOMPARE(m_window->geometry(), geometry);
    }

    void shownOnceAlreadyPlaced()
    {
        m_log.saved = placement(QRect(2000, 100, 1000, 800));
        m_window = std::make_unique<QQuickWindow>();
        QList<QRect> geometryWhenShown;
        // Connected before the host gets the window, so the first show is caught. The list holds
        // one geometry per show: a second show, or one before the placing, would make it differ.
        connect(m_window.get(), &QWindow::visibleChanged, this, [&](bool visible) {
            if (visible)
                geometryWhenShown << m_window->geometry();
        });
        auto* host = new MainWindowHost(std::make_unique<RecordingStore>(m_log), true, m_window.get());
        host->prepareAndShow(m_window.get());
        QCOMPARE(geometryWhenShown, QList<QRect>{QRect(2000, 100, 1000, 800)});
    }

    void closingSavesTheNormalRectangle()
    {
        MainWindowHost* host = show(true);
        m_window->setGeometry(QRect(200, 150, 900, 700));
        QTRY_COMPARE(host->normalGeometry(), QRect(200, 150, 900, 700));
        m_window->close();
        QCOMPARE(m_log.writes.size(), 1);
        QCOMPARE(m_log.writes.last().size(), 44);
        const WindowPlacementRecord record = lastWritten(m_log);
        QCOMPARE(record.showCmd, WindowPlacementRecord::kShowNormal);
        QCOMPARE(record.normalRect(), QRect(200, 150, 900, 700));
    }

    void closingMaximisedKeepsTheRestoredRectangle()
    {
        MainWindowHost* host = show(true);
        m_window->setGeometry(QRect(220, 130, 880, 690));
        // The wait must come before maximising: the host records geometry only in the normal
        // state, so a rectangle it had not yet taken up would be lost.
        QTRY_COMPARE(host->normalGeometry(), QRect(220, 130, 880, 690));
        m_window->showMaximized();
        QTRY_VERIFY(m_window->windowStates() & Qt::WindowMaximized);
        m_window->close();
        const WindowPlacementRecord record = lastWritten(m_log);
        QCOMPARE(record.showCmd, WindowPlacementRecord::kShowMaximized);
        QCOMPARE(record.normalRect(), QRect(220, 130, 880, 690));
    }

    void closingMinimisedNeverReopensMinimised_data()
    {
        QTest::addColumn<bool>("fromMaximized");
        QTest::addColumn<quint32>("showCmd");
        // Maximising sets the host's restore flag and minimising leaves it set, so the saved
        // command is maximised; in the other row the flag was never set.
        QTest::newRow("from maximised") << true << WindowPlacementRecord::kShowMaximized;
        QTest::newRow("from normal") << false << WindowPlacementRecord::kShowNormal;
    }
    void closingMinimisedNeverReopensMinimised()
    {
        QFETCH(bool, fromMaximized);
        QFETCH(quint32, showCmd);
        MainWindowHost* host = show(true);
        m_window->setGeometry(QRect(240, 140, 860, 680));
        QTRY_COMPARE(host->normalGeometry(), QRect(240, 140, 860, 680));
        if (fromMaximized) {
            m_window->showMaximized();
            QTRY_VERIFY(m_window->windowStates() & Qt::WindowMaximized);
        }
        m_window->showMinimized();
        QTRY_VERIFY(m_window->windowStates() & Qt::WindowMinimized);
        m_window->close();
        const WindowPlacementRecord record = lastWritten(m_log);
        QCOMPARE(record.showCmd, showCmd);
        QCOMPARE(record.normalRect(), QRect(240, 140, 860, 680));
    }

    void testRunsNeitherReadNorWrite()
    {
        // A valid value is there to be found: had it been read, the window would open at (100, 60)
        // and not at (370, 110).
        m_log.saved = placement(QRect(100, 60, 900, 700));
        show(false);
        // Centring and the minimum size still apply.
        QCOMPARE(m_window->geometry(), QRect(370, 110, 1180, 860));
        QCOMPARE(m_window->minimumSize(), QSize(760, 620));
        m_window->setGeometry(QRect(200, 150, 900, 700));
        // The close event still reaches the host's filter, but the save returns before it touches
        // the store.
        m_window->close();
        QCOMPARE(m_log.reads, 0);
        QVERIFY(m_log.writes.isEmpty());
    }
};

// Written out instead of using a QTEST macro, because the platform must be chosen before the
// application object is made.
int main(int argc, char* argv[])
{
    // Two screens side by side for the offscreen platform.
    QTemporaryFile config(QDir::tempPath() + QStringLiteral("/screens-XXXXXX.json"));
    if (!config.open())
        return 2;
    // At 96 DPI and ratio 1, logical and device pixels are equal, so the tests can use these sizes
    // directly. The second screen starts where the first ends, at x = 1920.
    config.write(R"({"screens": [
        {"name": "primary", "x": 0, "y": 0, "width": 1920, "height": 1080, "logicalDpi": 96, "logicalBaseDpi": 96, "dpr": 1},
        {"name": "second", "x": 1920, "y": 0, "width": 1280, "height": 1024, "logicalDpi": 96, "logicalBaseDpi": 96, "dpr": 1}
    ]})");
    // The platform plugin opens the file by name, so the text must have left the buffer by then.
    config.flush();
    qputenv("QT_QPA_PLATFORM", "offscreen:configfile=" + config.fileName().toLocal8Bit());
    // The plugin is loaded here and reads the variable set above. The configuration file, declared
    // earlier, outlives the application and is removed after it.
    QGuiApplication app(argc, argv);
    TestMainWindowHost test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_main_window_host.moc"

// Starts the host program with its memory probe over the sample pages, offscreen, and reads from
// the probe's report what the program left for its window's scene graph: the texture atlas it
// chose before the first window, or the one the user's environment gives.

#include "host_program_environment.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QJsonDocument>
#include <QtCore/QJsonObject>
#include <QtCore/QTemporaryDir>
#include <QtTest/QTest>

using namespace Qt::Literals::StringLiterals;

class HostSceneGraphTest : public QObject
{
    Q_OBJECT

private:
    // Runs the program through one turn with `extra` in its environment; the probe's report.
    QJsonObject runHost(const QTemporaryDir& dir, const QStringList& extra)
    {
        const QString support = dir.filePath(u"home/data/Zaytunhaus/Sadafiyyah Quran"_s);
        if (!QDir().mkpath(support))
            return {};
        // Onboarding and the reader's tour done, so the reader is the first screen.
        QFile marker(support + u"/onboarding_complete.marker"_s);
        QFile prefs(support + u"/preferences.json"_s);
        if (!marker.open(QIODevice::WriteOnly) || marker.write("1") != 1 || !prefs.open(QIODevice::WriteOnly))
            return {};
        prefs.write(R"({"format": 1, "values": {"onboarding_complete": {"bool": true}, "guide_seen.reader": {"int": 1}}})");
        marker.close();
        prefs.close();

        QProcessEnvironment env = hostProgramEnvironment(dir);
        env.insert(u"SQ_ASSET_DIR"_s, env.value(u"SQ_SAMPLE_ASSET_DIR"_s));
        env.insert(u"SQ_MEMORY_PROBE"_s, dir.filePath(u"report.json"_s));
        env.insert(u"SQ_MEMORY_PROBE_PAGES"_s, u"2"_s);
        env.remove(u"QSG_ATLAS_WIDTH"_s);
        env.remove(u"QSG_ATLAS_HEIGHT"_s);
        for (const QString& assignment : extra)
            env.insert(assignment.section(u'=', 0, 0), assignment.section(u'=', 1));
        QFile report(dir.filePath(u"report.json"_s));
        if (runHostProgram(env, 240000) != 0 || !report.open(QIODevice::ReadOnly))
            return {};
        return QJsonDocument::fromJson(report.readAll()).object();
    }

private slots:
    void initTestCase()
    {
        const QString samples = qEnvironmentVariable("SQ_SAMPLE_ASSET_DIR");
        if (samples.isEmpty() || QDir(samples).isEmpty())
            QSKIP("no sample assets (scripts/build-assets)");
    }

    void theAtlasIsTheProgramsUnlessTheUserSizesIt_data()
    {
        QTest::addColumn<QStringList>("environment");
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("height");
        // 0: the side Qt sizes from the window.
        QTest::newRow("the program's square") << QStringList{} << 512 << 512;
        QTest::newRow("the user's size") << QStringList{u"QSG_ATLAS_WIDTH=2048"_s, u"QSG_ATLAS_HEIGHT=1024"_s} << 2048 << 1024;
        QTest::newRow("the user's width, the window's height") << QStringList{u"QSG_ATLAS_WIDTH=1024"_s} << 1024 << 0;
    }
    void theAtlasIsTheProgramsUnlessTheUserSizesIt()
    {
        QFETCH(QStringList, environment);
        QFETCH(int, width);
        QFETCH(int, height);
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QJsonObject report = runHost(dir, environment);
        QVERIFY2(!report.isEmpty() && !report.contains(u"error"_s), qPrintable(QJsonDocument(report).toJson()));
        QCOMPARE(report.value(u"atlas_width"_s).toInt(-1), width);
        QCOMPARE(report.value(u"atlas_height"_s).toInt(-1), height);
    }
};

QTEST_GUILESS_MAIN(HostSceneGraphTest)
#include "tst_host_scene_graph.moc"

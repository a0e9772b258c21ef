/*
 * Checks how server addresses and the pack catalogue's trusted keys follow from environment
 * variables, with built-in values behind them. The tests set the variables in their own process
 * and ask the endpoint functions again, so those functions must read the environment on every call
 * and not remember an earlier answer. cleanup() unsets the variables, which gives the next test or
 * data row the defaults to start from. The last test holds those defaults against the sample
 * server's manifest.
 */
#include "app/service_endpoints.h"
#include "packages/mushaf_pack/pack_catalogue.h"
#include "packages/mushaf_pack/testing/catalogue_signer.h"

#include <QtCore/QFile>
#include <QtCore/QJsonArray>
#include <QtCore/QJsonDocument>
#include <QtCore/QJsonObject>
#include <QtTest/QtTest>

using namespace sq;

class TstServiceEndpoints : public QObject
{
    Q_OBJECT

private slots:
    // QtTest runs this after each data row as well as after each plain test.
    void cleanup()
    {
        for (const char* name : {"SQ_AUDIO_SERVER", "SQ_WORD_TIMING_SERVER", "SQ_PUBLIC_RECITATION_API", "SQ_CONTENT_SERVER",
                                 "SQ_PACK_CATALOGUE_KEYS"})
            qunsetenv(name);
    }

    // The setting's keys join the (empty) built-in list: a catalogue signed with one is
    // trusted, one signed with another key is not; a malformed entry is skipped.
    void theSettingsKeysAreTrusted()
    {
        QVERIFY(endpoints::packCatalogueTrustedKeys().isEmpty());
        const testing::CatalogueSigner listed;
        // A second signer whose key is never listed, to show that a valid signature alone is not
        // enough.
        const testing::CatalogueSigner other;
        // Three entries: one that is not base64, one that decodes properly but to only five bytes,
        // and a real key. Only the third may come out, and the bad ones before it must not stop
        // the reading.
        const QByteArray value = "not-base64!!, " + QByteArray("short").toBase64() + "," + listed.publicKey().toBase64();
        qputenv("SQ_PACK_CATALOGUE_KEYS", value);
        const QList<QByteArray> keys = endpoints::packCatalogueTrustedKeys();
        QCOMPARE(keys, QList<QByteArray>{listed.publicKey()});
        const QByteArray catalogue = "{\"packs\":[]}";
        // Both calls check the same bytes against the same keys; only the signer differs, so the
        // key decides the result.
        QVERIFY(verifyPackCatalogueSignature(catalogue, listed.sign(catalogue), keys));
        QVERIFY(!verifyPackCatalogueSignature(catalogue, other.sign(catalogue), keys));
    }

    void overridesOnlyPermittedHosts_data()
    {
        QTest::addColumn<QByteArray>("value");
        QTest::addColumn<QString>("host"); // empty: the default is kept
        // The test still calls qputenv for this row, with an empty value, so an empty setting has
        // to count as none.
        QTest::newRow("unset") << QByteArray() << QString();
        QTest::newRow("loopback http") << QByteArray("http://127.0.0.1:41234") << "http://127.0.0.1:41234";
        // The spaces around the address must be trimmed before it is used.
        QTest::newRow("https") << QByteArray(" https://staging.example ") << "https://staging.example";
        QTest::newRow("plain http elsewhere") << QByteArray("http://audio.example") << QString();
        QTest::newRow("a file") << QByteArray("file:///etc") << QString();
        // Has no scheme in front of the host, so it is refused although the same host and port
        // pass with http.
        QTest::newRow("not an address") << QByteArray("127.0.0.1:41234") << QString();
    }

    void overridesOnlyPermittedHosts()
    {
        QFETCH(QByteArray, value);
        QFETCH(QString, host);
        // Read before the variables are set; afterwards these calls would return the overrides,
        // and the fallback comparison would prove nothing.
        const QuranAudioEndpoints defaults = endpoints::quranAudio();
        const QUrl defaultContent = endpoints::contentServer();
        for (const char* name : {"SQ_AUDIO_SERVER", "SQ_WORD_TIMING_SERVER", "SQ_PUBLIC_RECITATION_API", "SQ_CONTENT_SERVER"})
            qputenv(name, value);
        const QuranAudioEndpoints chosen = endpoints::quranAudio();
        if (value.isEmpty())
            QCOMPARE(chosen.audioServer, QUrl(QStringLiteral("https://audio.sadafiyyah.app")));
        // Pairs each chosen address with its own default, so a refused value must restore that
        // server's address and not just some default.
        for (const auto& [url, fallback] : {std::pair{chosen.audioServer, defaults.audioServer},
                                            std::pair{chosen.wordTimingServer, defaults.wordTimingServer},
                                            std::pair{chosen.publicRecitationApi, defaults.publicRecitationApi}})
            QCOMPARE(url, host.isEmpty() ? fallback : QUrl(host));
        QCOMPARE(endpoints::contentServer(), host.isEmpty() ? defaultContent : QUrl(host));
        if (value.isEmpty())
            QCOMPARE(defaultContent, QUrl(QStringLiteral("https://content.sadafiyyah.app")));
        // Runs for every row, so joining a path has to work on overrides and defaults alike,
        // without a doubled slash.
        QCOMPARE(endpoints::at(chosen.audioServer, QStringLiteral("/timings")).path(), QStringLiteral("/timings"));
    }

    // The sample server stands in for the default hosts: its manifest names the same ones.
    void sampleServerNamesTheDefaultHosts()
    {
        QFile manifest(qEnvironmentVariable("SQ_SAMPLE_ASSET_DIR") + QStringLiteral("/sample_server/services.json"));
        // A manifest that cannot be opened skips the test instead of failing it, since the sample
        // assets are built separately.
        if (!manifest.open(QIODevice::ReadOnly))
            QSKIP("sample assets not built (scripts/test builds them)");
        QHash<QString, QString> origins;
        for (const QJsonValue& service : QJsonDocument::fromJson(manifest.readAll()).array())
            origins.insert(service[QStringLiteral("variable")].toString(), service[QStringLiteral("origin")].toString());
        // value() gives an empty string for a variable the manifest lacks, so a missing entry
        // shows up as a mismatch with the default.
        QCOMPARE(QUrl(origins.value(QStringLiteral("SQ_AUDIO_SERVER"))), endpoints::audioServer());
        QCOMPARE(QUrl(origins.value(QStringLiteral("SQ_WORD_TIMING_SERVER"))), endpoints::wordTimingServer());
        QCOMPARE(QUrl(origins.value(QStringLiteral("SQ_PUBLIC_RECITATION_API"))), endpoints::publicRecitationApi());
        QCOMPARE(QUrl(origins.value(QStringLiteral("SQ_CONTENT_SERVER"))), endpoints::contentServer());
        QCOMPARE(QUrl(origins.value(QStringLiteral("SQ_FAMILY_WEB_BASE"))), endpoints::familyAppsWebBase());
    }
};

QTEST_GUILESS_MAIN(TstServiceEndpoints)
#include "tst_service_endpoints.moc"

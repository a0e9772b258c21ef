#include "features/quran_audio/audio_console_state.h"
#include "features/quran_audio/recitation_rows.h"
#include "packages/quran_audio/quran_audio_source_provider.h"

#include <QtTest/QSignalSpy>
#include <QtTest/QtTest>

using namespace sq;
using namespace Qt::StringLiterals;

class TstAudioConsole : public QObject
{
    Q_OBJECT

private:
    NoopQuranAudioCacheStore m_store;
    const QuranAudioEndpoints m_endpoints{QUrl(u"https://audio.example"_s), QUrl(u"https://timing.example"_s),
                                          QUrl(u"http://127.0.0.1:9"_s)};

private slots:
    void rowsFollowTheDisplayOrder();

    void resolvesTheFirstVoiceOnStart();
};

// Out of the class body: the moc reads no raw JSON literals.
#ifndef Q_MOC_RUN
void TstAudioConsole::rowsFollowTheDisplayOrder()
{
    const auto provider = QuranAudioSourceProvider::qaloonDefaults(m_store, m_endpoints);
    BundledQuranAudioCatalogs catalogues;
    catalogues.selfHosted = quranAudioCatalogFromEnvelopes(
        JsonValue::parseOrThrow(R"({"reciters":[{"id":1,"name":"جديد","moshaf":[
            {"id":2,"slug":"fresh","server":"https://a.example/f/"}]}],
            "ranking":{"new":[{"id":"fresh","until":"2099-01-01"}]}})"),
        std::nullopt);
    QCOMPARE(adoptCatalogues(*provider, catalogues), 1);
    QCOMPARE(provider->getRecitation(u"fresh"_s).source, u"قِرفة"_s);
    const QList<RecitationRow> rows = recitationRows(*provider, QDateTime::currentDateTime());
    QCOMPARE(rows.size(), 12);
    const QList<Recitation> builtIn = provider->recitations();
    QCOMPARE(rows[0], (RecitationRow{builtIn[0].id, *builtIn[0].arabicName, builtIn[0].riwayah, true, false, false}));
    QCOMPARE(rows[2].id, u"fresh"_s);
    QVERIFY(rows[2].isNew);
    QVERIFY(rows.last().incomplete);
    QCOMPARE(rows.last().toVariant().value(u"incomplete"_s).toBool(), true);
}

void TstAudioConsole::resolvesTheFirstVoiceOnStart()
{
    const auto provider = QuranAudioSourceProvider::qaloonDefaults(m_store, m_endpoints);
    AudioConsoleState state(*provider);
    QSignalSpy resolved(&state, &AudioConsoleState::resolved);
    state.start();
    QTRY_COMPARE(resolved.size(), 1);
    QCOMPARE(state.selectedId(), provider->recitations().first().id);
    QCOMPARE(state.source().value(u"kind"_s).toString(), u"streamUrl"_s);
    QCOMPARE(state.source().value(u"uri"_s).toString(),
             provider->recitations().first().server + u"001.mp3"_s);
    QVERIFY(state.source().value(u"uri"_s).toString().startsWith(u"http://127.0.0.1:9/"_s));

    // A surah the voice lacks shows the engine's message.
    state.setSelectedId(provider->recitations()[9].id);
    state.setSurah(2);
    QTRY_COMPARE(state.source().value(u"error"_s).toString(), u"هذه السورة غير متاحة لهذا القارئ."_s);
}

#endif

QTEST_MAIN(TstAudioConsole)
#include "tst_audio_console.moc"

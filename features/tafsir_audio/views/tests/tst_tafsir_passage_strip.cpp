// A passage's listen strip over scripted states: when it shows, when its passage counts as
// heard, its title, line, button and spoken label, and what a tap does.

#include "core/numerals/numerals.h"
#include "features/tafsir_audio/views/tafsir_passage_strip.h"

#include <QtTest/QtTest>

using namespace sq;
using namespace Qt::StringLiterals;

namespace {

using S = QuranPlaybackStatus;

// Gives the heard and the chosen voice different ids and names, so a row can tell which of them
// the strip took.
TafsirVoice stripVoice(const QString& id, const QString& name)
{
    TafsirVoice v;
    v.id = id;
    v.name = name;
    return v;
}

// Two absent ayah numbers stand for a voice heard while its timings are not known. The voice is
// always the heard one, never the chosen one.
std::optional<TafsirNowPlaying> heardAt(int surah, std::optional<int> from, std::optional<int> to,
                                        TafsirPhase phase = TafsirPhase::explaining)
{
    return TafsirNowPlaying{stripVoice(u"tafsir_heard"_s, u"الصوت المسموع"_s), surah, phase, from, to};
}

} // namespace

// Lets the optional serve as a test data column. The macro must stand at global scope, hence the
// full sq:: name.
Q_DECLARE_METATYPE(std::optional<sq::TafsirNowPlaying>)

class TstTafsirPassageStrip : public QObject
{
    Q_OBJECT

private slots:
    void readsTheState_data()
    {
        QTest::addColumn<bool>("loaded");
        QTest::addColumn<int>("status"); // -1: no playback state
        QTest::addColumn<std::optional<TafsirNowPlaying>>("now");
        QTest::addColumn<int>("from");
        QTest::addColumn<int>("to");
        QTest::addColumn<bool>("onlyWhileHeard");
        QTest::addColumn<QString>("expected"); // shown heard playing spinner | title | line | spoken | tap
        const auto none = std::optional<TafsirNowPlaying>();
        // Passage 5–7 is being heard, but the strip stays hidden until the catalogue is loaded.
        QTest::newRow("the built-in catalogue only") << false << int(S::playing) << heardAt(2, 5, 7) << 5 << 7 << false
                                                     << u"hidden"_s;
        QTest::newRow("no playback state") << true << -1 << none << 5 << 7 << false << u"hidden"_s;
        QTest::newRow("nothing heard") << true << int(S::idle) << none << 5 << 7 << false
                                       << u"shown | استمع إلى تفسير الآيات 5–7 | بصوت الصوت المختار | استمع إلى تفسير الآيات 5–7 | play"_s;
        // Equal ends give the singular title with one number instead of a range such as 7–7.
        QTest::newRow("one ayah") << true << int(S::idle) << none << 7 << 7 << false
                                  << u"shown | استمع إلى تفسير الآية 7 | بصوت الصوت المختار | استمع إلى تفسير الآية 7 | play"_s;
        QTest::newRow("a group ending before the range") << true << int(S::playing) << heardAt(2, 1, 4) << 5 << 7 << false
                                                         << u"shown | استمع إلى تفسير الآيات 5–7 | بصوت الصوت المختار | استمع إلى تفسير الآيات 5–7 | play"_s;
        QTest::newRow("another surah") << true << int(S::playing) << heardAt(3, 5, 7) << 5 << 7 << false
                                       << u"shown | استمع إلى تفسير الآيات 5–7 | بصوت الصوت المختار | استمع إلى تفسير الآيات 5–7 | play"_s;
        // With no known range the passage does not count as heard, even though the surah matches,
        // so the strip offers to play.
        QTest::newRow("timings not in memory") << true << int(S::playing) << heardAt(2, std::nullopt, std::nullopt) << 5 << 7
                                               << false << u"shown | استمع إلى تفسير الآيات 5–7 | بصوت الصوت المختار | استمع إلى تفسير الآيات 5–7 | play"_s;
        // Heard means overlapping, not equal: 6–9 shares ayahs 6 and 7 with 5–7. The group 1–4
        // above ends before 5 and shares none.
        QTest::newRow("heard, playing") << true << int(S::playing) << heardAt(2, 6, 9) << 5 << 7 << false
                                        << u"shown heard playing | يقرأ التفسير | الصوت المسموع · يُقرأ الآن | إيقاف التفسير مؤقتًا | pause"_s;
        QTest::newRow("heard, reciting") << true << int(S::playing) << heardAt(2, 5, 7, TafsirPhase::reciting) << 5 << 7 << false
                                         << u"shown heard playing | يتلو الآيات | الصوت المسموع · يُقرأ الآن | إيقاف التفسير مؤقتًا | pause"_s;
        // Loading counts as playing here, so the tap pauses and the title still names the phase;
        // only the spinner is added.
        QTest::newRow("heard, loading") << true << int(S::loading) << heardAt(2, 5, 7) << 5 << 7 << false
                                        << u"shown heard playing spinner | يقرأ التفسير | الصوت المسموع · يُقرأ الآن | إيقاف التفسير مؤقتًا | pause"_s;
        // Paused stays heard but is no longer playing. The tap resumes, and the spoken label falls
        // back to the title.
        QTest::newRow("only while heard, paused") << true << int(S::paused) << heardAt(2, 5, 7) << 5 << 7 << true
                                                  << u"shown heard | يقرأ التفسير | الصوت المسموع · يُقرأ الآن | يقرأ التفسير | resume"_s;
        // The same unheard passage that gets a play button in an earlier row is hidden here,
        // because the strip was asked to show only while heard.
        QTest::newRow("only while heard, not heard") << true << int(S::playing) << heardAt(2, 1, 4) << 5 << 7 << true
                                                     << u"hidden"_s;
    }
    void readsTheState()
    {
        QFETCH(bool, loaded);
        QFETCH(int, status);
        QFETCH(std::optional<TafsirNowPlaying>, now);
        QFETCH(int, from);
        QFETCH(int, to);
        QFETCH(bool, onlyWhileHeard);
        QFETCH(QString, expected);
        TafsirStripInput in;
        in.catalogueLoaded = loaded;
        if (status >= 0)
            in.status = QuranPlaybackStatus(status);
        in.now = now;
        in.currentVoice = stripVoice(u"tafsir_chosen"_s, u"الصوت المختار"_s);
        in.surah = 2;
        in.fromAyah = from;
        in.toAyah = to;
        in.onlyWhileHeard = onlyWhileHeard;
        const TafsirPassageStrip s = tafsirPassageStrip(in);
        // A hidden strip is compared by one word and its other fields are not checked. If the row
        // expected a visible strip, this comparison fails.
        if (!s.shown) {
            QCOMPARE(u"hidden"_s, expected);
            return;
        }
        QStringList flags{u"shown"_s};
        if (s.heard)
            flags << u"heard"_s;
        if (s.playingHere)
            flags << u"playing"_s;
        if (s.spinner)
            flags << u"spinner"_s;
        // Indexed by the tap's numeric value, so the words must follow its enumerators: none,
        // pause, resume, play.
        static const QStringList taps{u"none"_s, u"pause"_s, u"resume"_s, u"play"_s};
        QCOMPARE(QStringList({flags.join(u' '), s.title, s.line, s.spoken, taps.at(int(s.tap))}).join(u" | "_s), expected);
        // The glyph follows playingHere even under a spinner, unlike the tray's main button, which
        // drops the pause glyph while loading.
        QCOMPARE(s.glyph, s.playingHere ? 0xF04C : 0xF04B);
        // While heard, the strip carries the voice being heard, even if another is chosen;
        // otherwise it carries the chosen one that a tap would start.
        QCOMPARE(s.voiceId, s.heard ? u"tafsir_heard"_s : u"tafsir_chosen"_s);
    }

    void writesNumbersByTheSetting()
    {
        setNumeralsUseEastern(true);
        TafsirStripInput in;
        // The catalogue flag and a status are both needed for a visible strip, as the rows above
        // show.
        in.catalogueLoaded = true;
        in.status = S::idle;
        in.surah = 2;
        in.fromAyah = 3;
        in.toAyah = 5;
        const QString title = tafsirPassageStrip(in).title;
        // Put back before the comparison, since a failed QCOMPARE returns at once and the setting
        // is shared by the process.
        setNumeralsUseEastern(false);
        QCOMPARE(title, u"استمع إلى تفسير الآيات ٣–٥"_s);
    }
};

QTEST_MAIN(TstTafsirPassageStrip)
#include "tst_tafsir_passage_strip.moc"

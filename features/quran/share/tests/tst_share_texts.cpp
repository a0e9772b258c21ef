/*
 * Checks the text of a shared ayah message and the link that ends it. Both tests are table-driven:
 * Qt Test runs each slot once for every row of the slot with the same name plus "_data". The first
 * fixes the whole message line by line, and the second looks only at its last line while the
 * stored site and the copy flag vary.
 */
#include "core/prefs/preference_store.h"
#include "features/quran/share/share_texts.h"

#include <QtTest/QTest>

using namespace sq;

class TestShareTexts : public QObject
{
    Q_OBJECT

private slots:
    void buildsTheMessage_data()
    {
        QTest::addColumn<QStringList>("texts");
        QTest::addColumn<int>("first");
        QTest::addColumn<int>("last"); // 0: none
        QTest::addColumn<QString>("firstLine");
        // A single ayah drops the number at the end of its text, because the reference in brackets
        // already gives it.
        QTest::newRow("one ayah loses its number")
            << QStringList{u"اللَّهُ لَا إِلَٰهَ إِلَّا هُوَ ٢٥٥"_qs} << 255 << 0
            << u"﴿اللَّهُ لَا إِلَٰهَ إِلَّا هُوَ﴾ [البقرة: 255]"_qs;
        QTest::newRow("a passage keeps its numbers")
            << QStringList{u"الم ١"_qs, u"ذلك الكتاب ٢"_qs} << 1 << 2 << u"﴿الم ١ ذلك الكتاب ٢﴾ [البقرة: 1-2]"_qs;
        // Blank texts are dropped before counting. One text is left of the range 5 to 7, so the
        // reference shrinks to 5 and the number is removed.
        QTest::newRow("one text of a range is one ayah")
            << QStringList{u" "_qs, u"نص ٥"_qs, u""_qs} << 5 << 7 << u"﴿نص﴾ [البقرة: 5]"_qs;
        QTest::newRow("no-break space after the number")
            << QStringList{u"نص ١٢\u00A0"_qs} << 12 << 0 << u"﴿نص﴾ [البقرة: 12]"_qs;
        // A range that ends where it starts is written as one ayah, "3" and not "3-3".
        QTest::newRow("western digits") << QStringList{u"نص 3"_qs} << 3 << 3 << u"﴿نص﴾ [البقرة: 3]"_qs;
        QTest::newRow("all blank") << QStringList{u"  "_qs} << 4 << 0 << u"﴿﴾ [البقرة: 4]"_qs;
    }
    void buildsTheMessage()
    {
        QFETCH(QStringList, texts);
        QFETCH(int, first);
        QFETCH(int, last);
        QFETCH(QString, firstLine);
        const QString message = ayahShareMessage(texts, first, last ? std::optional(last) : std::nullopt,
                                                 u"https://example.test/quran/2/1"_qs, u"البقرة"_qs);
        const QStringList lines = message.split(u'\n');
        // QCOMPARE leaves the function on failure, so this check also guards the indexing below.
        QCOMPARE(lines.size(), 4);
        QCOMPARE(lines[0], firstLine);
        QCOMPARE(lines[1], QString());
        QCOMPARE(lines[2], u"من تطبيق «مصحف الصدفية» · رواية قالون"_qs);
        QCOMPARE(lines[3], u"https://example.test/quran/2/1"_qs);
    }

    void readerLinks_data()
    {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<bool>("copy");
        QTest::addColumn<QString>("link");
        QTest::newRow("shared: the ayah") << QString() << false << u"https://sadafiyyah.app/quran/2/255"_qs;
        QTest::newRow("copied: the download page") << QString() << true << u"https://sadafiyyah.app/get/quran"_qs;
        // The slash at the end of the stored site must not be doubled in the link.
        QTest::newRow("a site of the setting") << u"https://mirror.example/"_qs << false
                                               << u"https://mirror.example/quran/2/255"_qs;
        QTest::newRow("plain http refused") << u"http://mirror.example"_qs << false
                                            << u"https://sadafiyyah.app/quran/2/255"_qs;
        // Whatever follows the host makes the stored site unusable, and the default site is used
        // as for plain http.
        QTest::newRow("a path refused") << u"https://mirror.example/x?y"_qs << true
                                        << u"https://sadafiyyah.app/get/quran"_qs;
    }
    void readerLinks()
    {
        QFETCH(QString, stored);
        QFETCH(bool, copy);
        QFETCH(QString, link);
        MemoryPreferenceStore prefs;
        // An empty value leaves the key unset, so those rows test a missing setting rather than an
        // empty one.
        if (!stored.isEmpty())
            prefs.setString(QString::fromLatin1(ShareLinks::kSiteKey), stored);
        // The ayah comes before the surah in the arguments, 255 then 2, but after it in the link,
        // "2/255".
        const QString message =
            readerShareMessage(255, 2, u"البقرة"_qs, {u"نص ٢٥٥"_qs}, copy, std::nullopt, ShareLinks::from(&prefs));
        QCOMPARE(message.split(u'\n').last(), link);
    }
};

QTEST_MAIN(TestShareTexts)
#include "tst_share_texts.moc"

/*
 * Checks the functions that turn a caught error and its stack into the type, message, trimmed
 * stack and fingerprint of a crash report. Personal or varying parts are replaced by marks such as
 * <email> or <n>, and texts are cut to fixed limits. The fingerprint hashes the type together with
 * the first frames or, where there are none, with the message, so that repeats of one crash meet
 * under one value. The tests share no state and may run in any order.
 */
#include "packages/app_support/crash_texts.h"

#include <QtTest/QTest>

using namespace sq;
using namespace Qt::StringLiterals;

namespace {

// Six frames under package:features, step0 to step5, then one of package:qt. `line` moves the line
// numbers and nothing else: ownStack(10) starts with app_support.cpp:10:4, ownStack(500) with
// app_support.cpp:500:4.
QString ownStack(int line)
{
    QStringList frames;
    for (int i = 0; i < 6; ++i)
        frames << u"#%1      step%1 (package:features/support/app_support.cpp:%2:%3)"_s.arg(i).arg(line + i).arg(i + 4);
    frames << u"#6      QCoreApplication::exec (package:qt/qcoreapplication.cpp:1:1)"_s;
    return frames.join(u'\n');
}

} // namespace

class TestCrashTexts : public QObject
{
    Q_OBJECT

private slots:
    void fnvOfKnownTexts_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("hash");
        // The sixteen digits are two 32-bit hashes side by side. Empty text mixes nothing in, so
        // both starting values come out unchanged.
        QTest::newRow("empty: the two starting values") << QString() << u"811c9dc5050c5d1f"_s;
        QTest::newRow("abc") << u"abc"_s << u"1a47e90bb9de7311"_s;
    }
    void fnvOfKnownTexts()
    {
        QFETCH(QString, text);
        QFETCH(QString, hash);
        QCOMPARE(fnvHex(text), hash);
    }

    void scrubs_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("scrubbed");
        QTest::newRow("e-mail") << u"sent to someone.else@example.org today"_s << u"sent to <email> today"_s;
        QTest::newRow("home folder") << u"open /home/amina/notes/a.txt failed"_s << u"open /home/<user>/notes/a.txt failed"_s;
        QTest::newRow("windows profile") << u"C:\\Users\\amina\\AppData\\x.json"_s << u"C:\\Users\\<user>\\AppData\\x.json"_s;
        // One mark replaces what follows the "?", fragment included; host, path and the 403 behind
        // the space stay readable.
        QTest::newRow("query and fragment") << u"GET https://sync.example.org/v1/threads?token=abc#top 403"_s
                                            << u"GET https://sync.example.org/v1/threads?… 403"_s;
        // Four words and the spaces between them become one mark, not four.
        QTest::newRow("an Arabic phrase of several words")
            << u"no verse for «بسم الله الرحمن الرحيم» here"_s << u"no verse for «<ar>» here"_s;
        // The three parts joined by dots go as one token, and the word before them stays.
        QTest::newRow("token") << u"bearer eyJhbGciOiJIUzI1NiJ9.eyJzdWIiOiIxIn0.c2ln"_s << u"bearer <token>"_s;
        QTest::newRow("uuid") << u"thread 123e4567-e89b-12d3-a456-426614174000 gone"_s << u"thread <id> gone"_s;
        // The plus sign and the inner spaces count as part of the number, so no group of its
        // digits is left over.
        QTest::newRow("long number") << u"call +218 91 234 5678 now"_s << u"call <n> now"_s;
        // 41 characters in double quotes are replaced, the five in single quotes are kept.
        QTest::newRow("long quoted text") << u"bad \"%1\" and 'short'"_s.arg(u"x"_s.repeated(41))
                                          << u"bad \"<text>\" and 'short'"_s;
        QTest::newRow("nothing to hide") << u"index out of range: 7"_s << u"index out of range: 7"_s;
    }
    void scrubs()
    {
        QFETCH(QString, text);
        QFETCH(QString, scrubbed);
        QCOMPARE(scrubCrashText(text), scrubbed);
    }

    void typesAndMessages_data()
    {
        QTest::addColumn<std::optional<QString>>("typeName");
        QTest::addColumn<std::optional<QString>>("text");
        QTest::addColumn<QString>("type");
        QTest::addColumn<QString>("message");
        // No type is given, so it is read from the text before the colon; the message still keeps
        // it.
        QTest::newRow("a view's error") << std::optional<QString>() << std::optional<QString>(u"TypeError: x is null"_s)
                                        << u"TypeError"_s << u"TypeError: x is null"_s;
        // Blank lines are skipped, the first line with text is trimmed, and the rest is dropped.
        // As it does not start with a type name, the type falls back to "UncaughtError".
        QTest::newRow("a text without a name") << std::optional<QString>() << std::optional<QString>(u"\n  \n  went wrong  \nmore"_s)
                                               << u"UncaughtError"_s << u"went wrong"_s;
        // Colons and the star are removed, while angle brackets, comma and space stay. A missing
        // text gives an empty message.
        QTest::newRow("generic type") << std::optional<QString>(u"std::map<QString, int>*"_s) << std::optional<QString>()
                                      << u"stdmap<QString, int>"_s << QString();
        // A type was given but no character of it is kept, which gives "Error" and not
        // "UncaughtError".
        QTest::newRow("nothing left of a type") << std::optional<QString>(u"::*&"_s) << std::optional<QString>(u"x"_s)
                                                << u"Error"_s << u"x"_s;
        const QString line = u"z"_s.repeated(400);
        // 299 characters and the ellipsis make 300. The long type in the next row is cut at 80
        // without an ellipsis.
        QTest::newRow("a first line of 400") << std::optional<QString>(u"E"_s) << std::optional<QString>(line + u"\nsecond"_s)
                                             << u"E"_s << line.left(299) + QChar(0x2026);
        QTest::newRow("a long type") << std::optional<QString>(u"T"_s.repeated(90)) << std::optional<QString>(u"m"_s)
                                     << u"T"_s.repeated(80) << u"m"_s;
    }
    void typesAndMessages()
    {
        QFETCH(std::optional<QString>, typeName);
        QFETCH(std::optional<QString>, text);
        QFETCH(QString, type);
        QFETCH(QString, message);
        const CaughtError error{typeName, text};
        QCOMPARE(crashType(error), type);
        QCOMPARE(crashMessage(error), message);
    }

    void aHugeTextIsCutBeforeItIsScrubbed()
    {
        // A first line of 1 MiB: the message is still its first 299 characters.
        const QString huge = u"z"_s.repeated(1 << 20);
        // 300 because the ellipsis is counted with the 299.
        QCOMPARE(crashMessage(CaughtError{std::nullopt, huge}).size(), 300);
    }

    void withoutFramesTheMessageGroups()
    {
        const QString stack = u"no frames here\nnor here"_s;
        QCOMPARE(crashStackSignature(stack), QString());
        QVERIFY(ownFrames(stack).isEmpty());
        // Numbers become "#" before hashing, so both messages read "page # of #". A stack without
        // frames counts the same as an empty one.
        QCOMPARE(crashFingerprint(u"E"_s, stack, u"page 12 of 604"_s), crashFingerprint(u"E"_s, QString(), u"page 7 of 1"_s));
        // The hashed text is the type, a line break and the masked message.
        QCOMPARE(crashFingerprint(u"E"_s, stack, u"page 12"_s), fnvHex(u"E\npage #"_s));
        QVERIFY(crashFingerprint(u"E"_s, stack, u"page 12"_s) != crashFingerprint(u"F"_s, stack, u"page 12"_s));
    }

    void ownFramesGroupWhateverTheirLines()
    {
        const QString a = ownStack(10);
        const QString b = ownStack(500);
        QCOMPARE(ownFrames(a).size(), 6);
        // The frame's number, line and column are gone, which is why builds with shifted lines
        // still group.
        QCOMPARE(ownFrames(a).first(), u"step0 (package:features/support/app_support.cpp)"_s);
        // The messages differ as well: with frames present, the message plays no part.
        QCOMPARE(crashFingerprint(u"E"_s, a, u"one"_s), crashFingerprint(u"E"_s, b, u"two"_s));
        QCOMPARE(crashStackSignature(a), crashStackSignature(b));
        // Only the first five own frames count.
        QString sixthDiffers = a;
        // step5 is the sixth frame: outside the five the fingerprint takes, but still within the
        // signature, which reaches further down.
        sixthDiffers.replace(u"step5 ("_s, u"other ("_s);
        QCOMPARE(crashFingerprint(u"E"_s, sixthDiffers, u"one"_s), crashFingerprint(u"E"_s, a, u"one"_s));
        QVERIFY(crashStackSignature(sixthDiffers) != crashStackSignature(a));
        // Without own frames, any frames do.
        const QString foreign = u"#0 f (package:qt/a.cpp:1:2)\n#1 g (package:qt/b.cpp:3:4)"_s;
        // Type and frames joined by line breaks; the message "m" is not in the hashed text.
        QCOMPARE(crashFingerprint(u"E"_s, foreign, u"m"_s), fnvHex(u"E\nf (package:qt/a.cpp)\ng (package:qt/b.cpp)"_s));
    }

    void stacksAreTrimmed()
    {
        const QString hex = u"0123456789abcdef01234567"_s;
        // The same run of hex digits is kept in an "abs" line but becomes <id> in an ordinary
        // frame. The heading and the last line are no frames and go, while the pid line stays.
        const QString stack = u"Traceback (most recent call first):\n"
                              u"pid: 4242, tid: 4243, name: main\n"
                              u"#0 abs 000000000009e1f4 "_s
                              + hex + u"\n#1      f (package:core/a.cpp:3:1) "_s + hex + u" at /home/amina/x\n"
                                                                                   u"not a frame\n"_s;
        const QStringList lines = trimCrashStack(stack).split(u'\n');
        QCOMPARE(lines, (QStringList{u"pid: 4242, tid: 4243, name: main"_s, u"#0 abs 000000000009e1f4 "_s + hex,
                                     u"#1      f (package:core/a.cpp:3:1) <id> at /home/<user>/x"_s}));
        // Limits: 40 lines, 300 characters a line, 8192 in all.
        QString many;
        for (int i = 0; i < 100; ++i)
            many += u"#%1 f (package:core/a.cpp:1:1)\n"_s.arg(i);
        QCOMPARE(trimCrashStack(many).split(u'\n').size(), 40);
        QString wide;
        for (int i = 0; i < 40; ++i)
            wide += u"#%1 "_s.arg(i) + u"w"_s.repeated(400) + u'\n';
        const QStringList cut = trimCrashStack(wide).split(u'\n');
        QCOMPARE(cut.first().size(), 300);
        // Here the total size ends the stack before the limit of 40 lines does.
        QCOMPARE(cut.size(), 27); // 27 × 301 = 8127; a 28th would pass 8192
        QVERIFY(trimCrashStack(wide).size() <= 8192);
        QCOMPARE(trimCrashStack(QString()), QString());
    }
};

QTEST_GUILESS_MAIN(TestCrashTexts)
#include "tst_crash_texts.moc"

/*
 * Reduces an error and its stack to short, scrubbed texts and to hashes that let repeats be
 * recognised. The stack is filtered line by line, and what is left is normalised into frames
 * without number or position, from which both hashes are made; CrashReport::from therefore hands
 * them the trimmed stack. The patterns are function-local statics, built on first use and shared
 * by later calls.
 */
#include "packages/app_support/crash_texts.h"

#include <QtCore/QRegularExpression>

#include <array>
#include <limits>

namespace sq {

namespace {

constexpr int kTypeLimit = 80;
constexpr int kMessageLimit = 300;
constexpr int kLineLimit = 300;
constexpr int kStackLines = 40;
constexpr int kStackChars = 8192;
constexpr qsizetype kLookedAt = 64 * 1024;

#define SQ_ARABIC u"[\\x{0600}-\\x{06FF}\\x{0750}-\\x{077F}\\x{08A0}-\\x{08FF}\\x{FB50}-\\x{FDFF}\\x{FE70}-\\x{FEFF}]"

const QRegularExpression& frameLine()
{
    static const QRegularExpression pattern(
        QStringLiteral("^\\s*(#\\d+\\s|\\*\\*\\* \\*\\*\\*|pid: |build_id|isolate_dso_base|vm_dso_base|<asynchronous suspension>)"));
    return pattern;
}

// Lines kept verbatim: their long digit and hex runs could otherwise be replaced as numbers or
// ids, and the addresses lost.
const QRegularExpression& rawLine()
{
    static const QRegularExpression pattern(QStringLiteral("^\\s*(#\\d+\\s+abs\\s|build_id|isolate_dso_base|vm_dso_base|pid: )"));
    return pattern;
}

struct Scrub
{
    QRegularExpression pattern;
    QString replacement; // \\1, \\2: the groups
};

// The rules run from top to bottom, each on the result of the one before, so their order matters.
// The token rule precedes the long-id rule, which could otherwise replace parts of a token first.
// The number rule needs at least 9 characters from digit to digit: 123456789 is replaced, 12345678
// stays. The 32-character rule wants both a digit and a letter, so it passes over long names made
// of letters alone. The quoted-text rule is last and measures what the others have left.
const std::array<Scrub, 10>& scrubs()
{
    static const std::array<Scrub, 10> table{{
        {QRegularExpression(QStringLiteral(SQ_ARABIC u"+(?:[\\s\\x{200C}\\x{200F}]+" SQ_ARABIC u"+)*")), QStringLiteral("<ar>")},
        {QRegularExpression(QStringLiteral("[A-Za-z0-9._%+-]+@[A-Za-z0-9.-]+\\.[A-Za-z]{2,}")), QStringLiteral("<email>")},
        {QRegularExpression(QStringLiteral("\\beyJ[A-Za-z0-9_-]{8,}(\\.[A-Za-z0-9_-]+){0,2}")), QStringLiteral("<token>")},
        {QRegularExpression(QStringLiteral("\\b(https?|wss?|file)://([^\\s?#'\")]*)[?#][^\\s'\")]*")),
         QStringLiteral("\\1://\\2?…")},
        {QRegularExpression(QStringLiteral("(/Users/|/home/|[A-Za-z]:[\\\\/]+Users[\\\\/]+)[^\\\\/\\s'\")]+")),
         QStringLiteral("\\1<user>")},
        {QRegularExpression(
             QStringLiteral("\\b[0-9a-fA-F]{8}-[0-9a-fA-F]{4}-[0-9a-fA-F]{4}-[0-9a-fA-F]{4}-[0-9a-fA-F]{12}\\b")),
         QStringLiteral("<id>")},
        {QRegularExpression(QStringLiteral("\\b[0-9a-fA-F]{24,}\\b")), QStringLiteral("<id>")},
        {QRegularExpression(QStringLiteral("\\b(?=[A-Za-z0-9_-]*\\d)(?=[A-Za-z0-9_-]*[A-Za-z])[A-Za-z0-9_-]{32,}\\b")),
         QStringLiteral("<id>")},
        {QRegularExpression(QStringLiteral("\\+?\\d[\\d\\s-]{7,}\\d")), QStringLiteral("<n>")},
        {QRegularExpression(QStringLiteral("([\"'])([^\"'\\n]{41,})\\1")), QStringLiteral("\\1<text>\\1")},
    }};
    return table;
}

#undef SQ_ARABIC

// "#3 f (package:x/y.cpp:10:2)" → "f (package:x/y.cpp)"; none for raw and other lines.
std::optional<QString> normalFrame(const QString& line)
{
    static const QRegularExpression numbered(QStringLiteral("^\\s*#\\d+\\s"));
    static const QRegularExpression absolute(QStringLiteral("^\\s*#\\d+\\s+abs\\s"));
    static const QRegularExpression head(QStringLiteral("^\\s*#\\d+\\s+"));
    static const QRegularExpression position(QStringLiteral(":\\d+(:\\d+)?\\)"));
    static const QRegularExpression blanks(QStringLiteral("\\s+"));
    // Raw address lines give no frame, so for a stack made only of them the fingerprint falls back
    // to the message.
    if (!numbered.match(line).hasMatch() || absolute.match(line).hasMatch())
        return std::nullopt;
    QString frame = line;
    const QRegularExpressionMatch start = head.match(frame);
    if (start.hasMatch())
        frame.remove(start.capturedStart(), start.capturedLength());
    // Dropping line and column keeps the frame's text the same when code moves within its file.
    frame.replace(position, QStringLiteral(")"));
    frame.replace(blanks, QStringLiteral(" "));
    return frame.trimmed();
}

QStringList normalFrames(const QString& stack, qsizetype limit)
{
    QStringList frames;
    const QStringList lines = stack.split(u'\n');
    for (const QString& line : lines) {
        if (frames.size() >= limit)
            break;
        if (std::optional<QString> frame = normalFrame(line))
            frames << *frame;
    }
    return frames;
}

bool isOwn(const QString& frame)
{
    for (const QString& room : ownCrashPackages()) {
        // The slash ends the name: "package:core/" matches and "package:core_x/" does not.
        if (frame.contains(QStringLiteral("package:") + room + u'/'))
            return true;
    }
    return false;
}

} // namespace

const QStringList& ownCrashPackages()
{
    static const QStringList rooms{QStringLiteral("app"),      QStringLiteral("core"),     QStringLiteral("data"),
                                   QStringLiteral("features"), QStringLiteral("packages"), QStringLiteral("Qirfa")};
    return rooms;
}

QString crashType(const CaughtError& error)
{
    if (!error.typeName) {
        static const QRegularExpression leading(QStringLiteral("^([A-Za-z_$][A-Za-z0-9_$]*)(?::|\\s\\()"));
        // The name must run straight up to a colon, or to a blank and a parenthesis: "TypeError:
        // x" gives TypeError, while "Bad state: x" gives UncaughtError.
        const QRegularExpressionMatch match = leading.match(error.text.value_or(QString()).left(kLookedAt));
        return match.hasMatch() ? match.captured(1).left(kTypeLimit) : QStringLiteral("UncaughtError");
    }
    static const QRegularExpression unwanted(QStringLiteral("[^A-Za-z0-9_$<>,.? ]"));
    QString type = *error.typeName;
    type.remove(unwanted);
    if (type.isEmpty())
        return QStringLiteral("Error");
    return type.left(kTypeLimit);
}

QString crashMessage(const CaughtError& error)
{
    // Only its first line is kept: a huge text is cut before it is scrubbed on the UI thread.
    const QString text = error.text.value_or(QString()).left(kLookedAt);
    // Scrubbed before the cut to 300, since half an e-mail address or token might no longer match
    // its pattern.
    const QStringList lines = scrubCrashText(text).split(u'\n');
    for (const QString& raw : lines) {
        const QString line = raw.trimmed();
        if (line.isEmpty())
            continue;
        // 300 characters stay whole; 301 become 299 and the ellipsis.
        if (line.size() > kMessageLimit)
            return line.left(kMessageLimit - 1) + QChar(0x2026);
        return line;
    }
    return {};
}

QString scrubCrashText(const QString& text)
{
    QString scrubbed = text;
    for (const Scrub& scrub : scrubs())
        scrubbed.replace(scrub.pattern, scrub.replacement);
    return scrubbed;
}

QString trimCrashStack(const QString& stack)
{
    QStringList taken;
    qsizetype characters = 0;
    const QStringList lines = stack.split(u'\n');
    for (const QString& raw : lines) {
        if (taken.size() >= kStackLines)
            break;
        qsizetype end = raw.size();
        while (end > 0 && raw[end - 1].isSpace())
            --end;
        QString line = raw.left(end);
        if (!frameLine().match(line).hasMatch())
            continue;
        if (!rawLine().match(line).hasMatch())
            line = scrubCrashText(line);
        if (line.size() > kLineLimit)
            line.truncate(kLineLimit);
        // One line break is counted for each line, this one included: after 35 lines of 8000
        // characters in all, a line of 156 still fits (8000 + 36 + 156 = 8192) and one of 157 ends
        // the stack. Stopping instead of skipping leaves no gap among the frames.
        if (characters + (taken.size() + 1) + line.size() > kStackChars)
            break;
        characters += line.size();
        taken << line;
    }
    return taken.join(u'\n');
}

QStringList ownFrames(const QString& stack)
{
    QStringList own;
    // No limit here, as own frames may lie deep below library ones.
    for (const QString& frame : normalFrames(stack, std::numeric_limits<qsizetype>::max())) {
        if (isOwn(frame))
            own << frame;
    }
    return own;
}

QString crashFingerprint(const QString& type, const QString& stack, const QString& message)
{
    QStringList frames = ownFrames(stack).mid(0, 5);
    if (frames.isEmpty())
        frames = normalFrames(stack, 5);
    QString key;
    if (frames.isEmpty()) {
        static const QRegularExpression digits(QStringLiteral("\\d+"));
        key = message;
        // "Index 12 of 7" and "Index 3 of 7" both become "Index # of #" and, under one type, share
        // a fingerprint.
        key.replace(digits, QStringLiteral("#"));
    } else {
        key = frames.join(u'\n');
    }
    return fnvHex(type + u'\n' + key);
}

QString crashStackSignature(const QString& stack)
{
    // Type and message are left out, so the same stack is recognised when its error text differs.
    const QStringList frames = normalFrames(stack, 8);
    return frames.isEmpty() ? QString() : fnvHex(frames.join(u'\n'));
}

QString fnvHex(const QString& text)
{
    // Unsigned 32-bit products wrap around, as the hash needs. Empty text returns the two start
    // values, 811c9dc5050c5d1f.
    quint32 first = 0x811C9DC5u;
    quint32 second = 0x050C5D1Fu;
    const QByteArray bytes = text.toUtf8();
    for (const char c : bytes) {
        // Through quint8, as a signed char from 0x80 up would spread its sign bit over the upper
        // 24 bits.
        const quint32 byte = quint8(c);
        first = (first ^ byte) * 0x01000193u;
        second = (second ^ byte) * 0x01000193u;
    }
    return QStringLiteral("%1%2").arg(first, 8, 16, QLatin1Char('0')).arg(second, 8, 16, QLatin1Char('0'));
}

} // namespace sq

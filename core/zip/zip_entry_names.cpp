/*
 * Decides whether an archive entry's name can be used as a relative path, and whether two names
 * would fall on one file where case is ignored. Both checks first turn backslashes into slashes,
 * so either separator is judged alike. They only report, as a reason or a pair of names, and
 * change nothing.
 */
#include "core/zip/zip_entry_names.h"

#include <QtCore/QHash>
#include <QtCore/QStringView>

namespace sq {

namespace {

bool isReservedDeviceName(QStringView segment)
{
    // Windows reserves the device names whatever follows the first dot, and ignores trailing
    // blanks before it ("con .txt" is the console too).
    const qsizetype dot = segment.indexOf(u'.');
    QStringView base = dot < 0 ? segment : segment.left(dot);
    while (base.endsWith(u' '))
        base.chop(1);
    const QString upper = base.toString().toUpper();
    if (upper == u"CON" || upper == u"PRN" || upper == u"AUX" || upper == u"NUL")
        return true;
    // The exact length matters: "COM1" is reserved, while "COM10" and "COM" are ordinary names.
    if (upper.size() == 4 && (upper.startsWith(u"COM") || upper.startsWith(u"LPT")))
        return upper[3] >= u'1' && upper[3] <= u'9';
    return false;
}

} // namespace

QString normalizedZipName(const QString& name)
{
    QString n = name;
    n.replace(u'\\', u'/');
    return n;
}

std::optional<QString> unsafeZipNameReason(const QString& rawName, bool isDirectory)
{
    QString name = normalizedZipName(rawName);
    // Only one slash is dropped: "pages//" still ends in one and is refused below for its empty
    // segment, and "/" becomes an empty name.
    if (isDirectory && name.endsWith(u'/'))
        name.chop(1);
    if (name.isEmpty())
        return QStringLiteral("empty name");
    if (name.startsWith(u'/'))
        return QStringLiteral("absolute path");
    for (const QChar c : name) {
        if (c == u':')
            return QStringLiteral("a colon");
        if (c.unicode() < 0x20 || c.unicode() == 0x7f)
            return QStringLiteral("a control character");
    }
    for (QStringView segment : QStringView(name).split(u'/')) {
        if (segment.isEmpty())
            return QStringLiteral("an empty segment");
        // Comes before the test for a final dot, which would also catch ".." but give a vaguer
        // reason; a single "." is left to that test.
        if (segment == u"..")
            return QStringLiteral("a parent segment");
        if (segment.endsWith(u'.') || segment.endsWith(u' '))
            return QStringLiteral("a segment ending in a dot or a space");
        if (isReservedDeviceName(segment))
            return QStringLiteral("a reserved device name");
    }
    return std::nullopt;
}

std::optional<QString> caseClashAmong(const QStringList& names)
{
    QHash<QString, QString> seen;
    for (const QString& name : names) {
        // The folded name is only the key; the value keeps the first spelling for the message.
        // Names that are exactly equal clash as well.
        const QString key = normalizedZipName(name).toCaseFolded();
        const auto it = seen.constFind(key);
        if (it != seen.cend())
            return *it + QStringLiteral(" and ") + name;
        seen.insert(key, name);
    }
    return std::nullopt;
}

} // namespace sq

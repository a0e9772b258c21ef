/*
 * Turns the variant maps that describe reader blocks into typed sections and back, and builds the
 * plain texts from their bodies. Reading folds a missing, null or empty heading or source into no
 * value, and writing turns no value into a null variant, so absence survives a trip through
 * toMap() and fromMap(). The share text is built on top of the plain text.
 */
#include "features/study/card_reader/ayah_reader_section.h"

#include <QtCore/QStringList>

namespace sq {

using namespace Qt::StringLiterals;

namespace {

std::optional<QString> presentText(const QVariant& value)
{
    if (!value.isValid() || value.isNull())
        return std::nullopt;
    QString text = value.toString();
    if (text.isEmpty())
        return std::nullopt;
    return text;
}

QVariant orNull(const std::optional<QString>& text)
{
    return text ? QVariant(*text) : QVariant();
}

} // namespace

AyahReaderSection AyahReaderSection::fromMap(const QVariantMap& map)
{
    return {map.value(u"body"_s).toString(), presentText(map.value(u"heading"_s)), presentText(map.value(u"source"_s)),
            map.value(u"direction"_s).toString() == u"ltr"_s};
}

QList<AyahReaderSection> AyahReaderSection::fromList(const QVariantList& list)
{
    QList<AyahReaderSection> sections;
    sections.reserve(list.size());
    for (const QVariant& entry : list)
        sections.append(fromMap(entry.toMap()));
    return sections;
}

QVariantMap AyahReaderSection::toMap() const
{
    return {{u"body"_s, body},
            {u"heading"_s, orNull(heading)},
            {u"source"_s, orNull(source)},
            {u"direction"_s, leftToRight ? u"ltr"_s : u"rtl"_s}};
}

QString cardReaderPlainText(const QList<AyahReaderSection>& sections)
{
    QStringList bodies;
    bodies.reserve(sections.size());
    for (const AyahReaderSection& section : sections)
        bodies.append(section.body);
    // An empty body still gets its separators: "a", "", "b" joins to "a", four newlines, "b".
    // Trimming only clears the two ends.
    return bodies.join(u"\n\n"_s).trimmed();
}

QString cardReaderShareText(const QString& ayahText, const QList<AyahReaderSection>& sections)
{
    return (ayahText + u"\n\n"_s + cardReaderPlainText(sections) + u'\n').trimmed();
}

} // namespace sq

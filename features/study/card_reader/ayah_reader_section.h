#pragma once

// One block of the full-screen card reader (a book's note, a word's meaning, a translation)
// and the two texts the reader hands on: the bodies alone for the clipboard, and the ayah
// followed by the bodies for the share.

#include <QtCore/QList>
#include <QtCore/QString>
#include <QtCore/QVariantMap>

#include <optional>

namespace sq {

struct AyahReaderSection
{
    QString body;
    std::optional<QString> heading; // never empty: an empty one is none
    std::optional<QString> source;  // never empty
    bool leftToRight = false;       // a translation in a left-to-right language

    // From {body, heading, source, direction}; "ltr" is the only left-to-right direction.
    static AyahReaderSection fromMap(const QVariantMap& map);
    static QList<AyahReaderSection> fromList(const QVariantList& list);
    // The same keys, heading and source null when none, direction "ltr" or "rtl".
    QVariantMap toMap() const;

    bool operator==(const AyahReaderSection&) const = default;
};

// Every body in order, joined by a blank line, trimmed.
QString cardReaderPlainText(const QList<AyahReaderSection>& sections);
// The ayah, a blank line, then the bodies as above; trimmed.
QString cardReaderShareText(const QString& ayahText, const QList<AyahReaderSection>& sections);

} // namespace sq

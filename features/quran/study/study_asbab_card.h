#pragma once

// The rules of the reasons-of-revelation card, over two sections loaded apart: the asbab
// asset's text with the asset's source ({text, source}) and the extras' book entries
// (`asbabBooks`). The card binds; these decide.

#include <QtCore/QObject>
#include <QtCore/QVariantList>
#include <QtCore/QVariantMap>
#include <QtQml/qqmlregistration.h>

namespace sq {

// An entry's line: "title، author", " (ت year هـ)" with a death year, then " · " and
// "الآيات a إلى b في مصحف حفص" when it covers more than one Hafs ayah; every digit in the
// numerals setting.
QString asbabBookLabel(const QVariantMap& entry);
// What the card shows: {stored (the asset's text as stored, "" for none), hasText (not
// blank), text (shown: its escaped line breaks made real), source ("المصدر: " + the asset's
// source, "" unless both), books ([{label, text}]), any (a text or a book)}.
QVariantMap asbabCardView(const QVariant& asbab, const QVariant& extras);
// The reader's right-to-left sections: the text with the asset's source (none for none), then
// one per book with its label as heading.
QVariantList asbabReaderSections(const QVariant& asbab, const QVariant& extras);

// In QML: the singleton StudyAsbabRules.
class StudyAsbabRules : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    using QObject::QObject;

    Q_INVOKABLE static QVariantMap view(const QVariant& asbab, const QVariant& extras) { return asbabCardView(asbab, extras); }
    Q_INVOKABLE static QVariantList readerSections(const QVariant& asbab, const QVariant& extras)
    {
        return asbabReaderSections(asbab, extras);
    }
};

} // namespace sq

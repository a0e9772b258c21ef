#pragma once

// The rasm card's side of the study room: the tray's rasm section (`loadTrayRasm`: one map per
// entry, "position" its word number, which the tool row counts too), started with the warm-up
// of the ayah's printed words; and the card's rules (the words counted, the book named, the
// rule's page opened in the printed book).

#include <QtCore/QFuture>
#include <QtCore/QObject>
#include <QtCore/QString>
#include <QtCore/QVariant>
#include <QtQml/qqmlregistration.h>

namespace sq {

class RasmRepository;
struct RasmEntry;

// The views' map (rasmEntryMap) per entry, in order.
QVariantList rasmEntryMaps(const QList<RasmEntry>& entries);
// The ayah's entries. A damaged row of the asset answers none (logged): the card shows its
// empty text rather than waiting for good. Starts the printed words' load without waiting.
QFuture<QVariant> loadTrayRasm(RasmRepository& repository, int surah, int ayah);
// The distinct word numbers among the entries.
int rasmWordCount(const QVariantList& entries);
// The book as the card names it: «إنباء الغمر» over real data; over the sample, its own words.
QString rasmBookName();

// In QML: the singleton StudyRasmRules.
class StudyRasmRules : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    using QObject::QObject;

    // The head's count as a counted word noun; empty for none.
    Q_INVOKABLE static QString countText(const QVariant& entries);
    Q_INVOKABLE static QString emptyText();
    // The book's source line under the list.
    Q_INVOKABLE static QString sourceLine();
    // The rule's page in the printed book (its download offered first when it is missing).
    Q_INVOKABLE static bool openPage(QObject* context, int pdfPage);
};

} // namespace sq

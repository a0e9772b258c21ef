#pragma once

// What the endowment books screen shows of the catalogue (QML singleton AwqafBooks): a card per
// book in the catalogue's order, the screen's subtitle, and the push of a book's reader. The
// publisher lines and the subtitle name real bodies, so they pass through the study data's
// source rule: over the generated sample they name the sample instead. UI thread.

#include <QtCore/QObject>
#include <QtCore/QVariantList>
#include <QtQml/qqmlregistration.h>

class QQmlEngine;
class QJSEngine;

namespace sq {

class AwqafBooksCatalogue : public QObject
{
    Q_OBJECT
    QML_NAMED_ELEMENT(AwqafBooks)
    QML_SINGLETON
    // [{dir, title (short, else full), fullTitle, hasShortTitle, publisher, color, icon, cover
    //   (a file URL, empty without a cover)}] of the seven books.
    Q_PROPERTY(QVariantList cards READ cards CONSTANT)
    Q_PROPERTY(QString subtitle READ subtitle CONSTANT)

public:
    static AwqafBooksCatalogue* create(QQmlEngine*, QJSEngine*);

    static QVariantList cards();
    static QString subtitle();
    // Pushes the reader of the book of the folder; false for a folder outside the catalogue.
    Q_INVOKABLE bool open(QObject* context, const QString& dir) const;

private:
    AwqafBooksCatalogue() = default;
};

} // namespace sq

#pragma once

// Stand-in for the tafsir reader's sheets (the book switcher, the contents, the search, the
// display settings and the bookmarks list) until the tafsir books work builds them: each
// answers none at once, so the buttons that open them do nothing yet. A real sheet answers a
// promise of the same value; callers take either (Promise.resolve). In QML: the singleton
// TafsirSheets. That work deletes this file.

#include <QtCore/QObject>
#include <QtCore/QString>
#include <QtCore/QVariant>
#include <QtQml/qqmlregistration.h>

namespace sq {

class TafsirSheets : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    using QObject::QObject;

    // Another book's id: none.
    Q_INVOKABLE QVariant switcher(QObject* context, const QString& bookId) { return none(context, bookId); }
    // An entry index: none.
    Q_INVOKABLE QVariant contents(QObject* context, const QString& bookId) { return none(context, bookId); }
    Q_INVOKABLE QVariant search(QObject* context, const QString& bookId) { return none(context, bookId); }
    Q_INVOKABLE QVariant bookmarks(QObject* context, const QString& bookId) { return none(context, bookId); }
    // Display settings: none.
    Q_INVOKABLE QVariant settings(QObject* context, const QString& bookId) { return none(context, bookId); }

private:
    static QVariant none(QObject*, const QString&) { return {}; }
};

} // namespace sq

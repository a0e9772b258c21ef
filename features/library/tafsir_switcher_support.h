#pragma once

// What the tafsir book switcher asks of C++: the books it offers (the library's available
// tafsir books, the easy tafsir first, as book values with their author line), and the
// remembered choice. The sheet itself and its promise are QML (TafsirBookSwitcher). In QML:
// the singleton TafsirSwitcherSupport.

#include "features/library/tafsir_books_screen_state.h"

#include <QtCore/QObject>
#include <QtCore/QString>
#include <QtQml/QJSValue>
#include <QtQml/qqmlregistration.h>

namespace sq {

class TafsirSwitcherSupport : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    using QObject::QObject;

    // Calls back with the books (a list of book values with "author_line"), or with null
    // when the index cannot be read.
    Q_INVOKABLE void loadBooks(const QJSValue& callback);
    // Stores the chosen book as the last chosen tafsir book.
    Q_INVOKABLE static void remember(const QString& bookId);
    Q_INVOKABLE static QString moreBooksId();

    // For tests: how the index is read.
    static void setLoaderForTesting(LibraryIndexLoader loader);
};

} // namespace sq

#pragma once

// What the printed views' test screen (SQ_GALLERY=printed) needs without the root view: the
// geometry, word and ink services over the sample assets, each registered only where it is
// missing, the light or dark switch, and an ayah's word strip inputs once its words are kept.

#include <QtCore/QObject>
#include <QtCore/QVariantMap>
#include <QtQml/qqmlregistration.h>

namespace sq {

class PrintedGallery : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    using QObject::QObject;

    Q_INVOKABLE static void ensureServices();
    Q_INVOKABLE static void useDark(bool dark);
    // The variable's value in test mode, else empty.
    Q_INVOKABLE static QString testEnvironment(const QString& name);
    // {wordIndex, words, wordCount, selected} of the ayah's first page, or an empty map while unknown.
    Q_INVOKABLE static QVariantMap stripOf(int surah, int ayah);
    // The first ayah of the surah printed over two pages, once the baselines table is loaded; 0 before.
    Q_INVOKABLE static int firstSplitAyah(int surah);
};

} // namespace sq

#pragma once

// What the word study card's test screen (SQ_GALLERY=word_study) needs: the printed views'
// services over the sample assets, the study fixture as every study port, the word-info
// pack's state from SQ_GALLERY_PACK (idle, failed, a progress such as 0.456, installed),
// eastern digits, and a selection of an ayah's printed words once they are known.

#include <QtCore/QObject>
#include <QtCore/QVariantMap>
#include <QtQml/qqmlregistration.h>

namespace sq {

class WordStudyGallery : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    using QObject::QObject;

    static void prepare();
    Q_INVOKABLE static void useDark(bool dark);
    Q_INVOKABLE static QString testEnvironment(const QString& name);
    // {wordIndex, words, wordNumber, ayahWordCount} for `count` words from word `first` of
    // the ayah, or an empty map while its printed words are unknown (their load is asked for).
    Q_INVOKABLE static QVariantMap selectionOf(int surah, int ayah, int first, int count);
};

} // namespace sq

#pragma once

// The rules of the tray's tafsir card: whether the compact head has room for the books' chips
// or shows the picker, and the card's two doors (the tafsir reader at the ayah, the tafsir
// under the ayahs), each closing the tray first. The card binds; these decide.

#include "features/quran/tray/tray_tafsir_doors.h"

#include <QtCore/QObject>
#include <QtCore/QStringList>
#include <QtCore/QVariantList>
#include <QtQml/qqmlregistration.h>

#include <functional>

namespace sq {

// The chips' width in the compact head: per title its one-line width (rounded up) plus 42,
// 22 more for the chosen one, plus 8. `measure` gives a title's unrounded width.
double trayTafsirChipsWidth(const QStringList& titles, int chosen, const std::function<double(const QString&)>& measure);
// Chips only for two books or more whose chips leave 88 px of the head free.
bool trayTafsirShowsChips(int books, double chipsWidth, double freeWidth);

// In QML: the singleton StudyTafsirRules.
class StudyTafsirRules : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    using QObject::QObject;

    // Over the head's label style (12.5 px, heavy) at the user's text scale.
    Q_INVOKABLE static double chipsWidth(const QVariantList& books, const QString& chosen, double textScale);
    Q_INVOKABLE static bool showsChips(int books, double chipsWidth, double freeWidth)
    {
        return trayTafsirShowsChips(books, chipsWidth, freeWidth);
    }
    // The tafsir reader at the tray's ayah in the chosen book: a light tap, the tray closed,
    // the reader pushed. The notice to show instead ("" when it opened or the tray is gone).
    Q_INVOKABLE static QString openFullBook(QObject* overlay, QObject* context);
    // The tafsir under the ayahs at the tray's ayah: a light tap, the tray closed, pushed.
    Q_INVOKABLE static void openUnderAyahs(QObject* overlay, QObject* context);
};

// The tray's tafsir doors (registered by registerStudyServices): the card's own.
class StudyTafsirDoors : public TrayTafsirDoors
{
public:
    void openUnderAyahs(QObject* overlay) override { StudyTafsirRules::openUnderAyahs(overlay, nullptr); }
};

} // namespace sq

#pragma once

// The study room's side of the tray's cards: the card component of each study tool
// (StudyTrayCards, registered as the tray's TrayStudyCards port; a tool without one keeps the
// tray's stand-in card) and the cards' door to the full-screen card reader (StudyCards).

#include "features/quran/tray/tray_study_cards.h"

#include <QtCore/QHash>
#include <QtCore/QObject>
#include <QtCore/QVariantList>
#include <QtCore/QVariantMap>
#include <QtQml/qqmlregistration.h>


class QJSEngine;
class QQmlEngine;

namespace sq {

class StudyTrayCards : public TrayStudyCards
{
public:
    QUrl cardOf(const QString& tool) const override;
    // The tools that have a card, by name.
    static const QHash<QString, QUrl>& cards();
};

// In QML: the singleton StudyCards.
class StudyCards : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    static StudyCards* instance();
    static StudyCards* create(QQmlEngine* engine, QJSEngine*);

    // Opens the full-screen card reader (AyahCardReader::open) with the tray's surah, ayah and
    // the ayah's text as the tray shows it; nothing (false) when the tray (an
    // AyahTrayOverlayState) is gone or disposed, there is no section or the push is refused.
    Q_INVOKABLE bool openCardReader(QObject* tray, int icon, const QVariantList& sections, const QString& title,
                                    const QString& subtitle = {});
    // The count line of notes and talk clips (trayCountWithTalks): `noun` (a counted noun's
    // name, "benefit", or its five forms) counted for the written notes, the clips after it,
    // one flag per note (true for a clip); empty text for no notes.
    Q_INVOKABLE QString countWithTalks(const QVariant& noun, const QVariantList& flags) const;

private:
    StudyCards() = default;
};

} // namespace sq

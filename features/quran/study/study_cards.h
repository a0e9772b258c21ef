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

#include <optional>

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

    // The properties the card reader is pushed with: the title, the tray's surah and ayah, the
    // icon, the ayah's text as the tray shows it, the subtitle and the sections, each as
    // {body, heading, source, direction} ("rtl" unless a section says "ltr"). None when the
    // tray (an AyahTrayOverlayState) is gone or there is no section.
    static std::optional<QVariantMap> cardReaderProperties(QObject* tray, int icon, const QVariantList& sections,
                                                           const QString& title, const QString& subtitle);
    // Opens the full-screen card reader ("AyahCardReaderScreen") over the shell with a light
    // haptic tick; nothing (false) under the rule above or when the push is refused.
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

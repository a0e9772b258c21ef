#pragma once

// What the tray is given: its inputs as one value (AyahTrayInputs) and the reader's
// operations on the selected ayah as one object (AyahTrayHost). The reader's actions
// implement the host; each optional action says whether it is present, so a tray built by a
// host that lacks it hides the control.

#include "features/quran/tray/ayah_tray_layout.h"

#include <QtCore/QList>
#include <QtCore/QPointF>
#include <QtCore/QRectF>
#include <QtCore/QSizeF>
#include <QtCore/QString>

#include <optional>

class QQmlComponent;

namespace sq {

struct AyahTrayHiddenLines
{
    int above = 0;
    int below = 0;
    bool operator==(const AyahTrayHiddenLines&) const = default;
};

struct AyahTrayInputs
{
    std::optional<AyahTrayRoom> room;  // where the host placed the tray; none in the scroll layout
    int detent = 0;                    // 0..2, of a docked tray
    std::optional<double> panelWidth;  // a side panel of this width
    std::optional<AyahTrayHiddenLines> hiddenLines; // only when the room is a dock
    // Builders of the host's own views: the word strip, the bare ayah line, the word card.
    QQmlComponent* wordStrip = nullptr;
    QQmlComponent* ayahLine = nullptr;
    QQmlComponent* wordCard = nullptr;
    std::optional<QString> selectedWordText;
    std::optional<int> selectedWordPosition;
    QRectF anchorRect;
    std::optional<QRectF> ayahRect;
    QList<QRectF> ayahLineRects;
    QPointF anchorPoint;
    bool isBookmarked = false;
    int surah = 0;
    int ayah = 0;
    QString ayahText;
    QSizeF areaSize;
    QList<int> tafsirAyahNumbers;
    double topInset = 0;
    double bottomInset = 0;
    bool inSpread = false;
    bool landscape = false;
};

// The share forms of the share menu.
enum class AyahTrayShareChoice { Image, Text, Pdf };

class AyahTrayHost
{
public:
    virtual ~AyahTrayHost() = default;

    // Asks for room of the given height (none: the tray's own).
    virtual bool hasWantHeight() const { return false; }
    virtual void wantHeight(std::optional<double>) {}
    virtual void shareAs(AyahTrayShareChoice) {}
    virtual bool hasDetent() const { return false; }
    virtual void detent(int /*detent*/, bool /*trayAbove*/) {}
    virtual void revealHiddenLines(int /*direction*/) {}
    virtual bool hasRoomDrag() const { return false; }
    virtual void roomDrag(double /*dy*/) {}
    virtual void roomDragEnd(double /*velocity*/) {}
    virtual bool hasPlayFromWord() const { return false; }
    virtual void playFromWord() {}
    virtual bool hasPlayAyahAlone() const { return false; }
    virtual void playAyahAlone() {}
    virtual bool hasPlaySurah() const { return false; }
    virtual void playSurah() {}
    // Moves the word selection to a global point; true when it did.
    virtual bool hasSwitchWordAt() const { return false; }
    virtual bool switchWordAt(QPointF) { return false; }

    virtual void play() {}
    virtual void togglePause() {}
    virtual void share() {}
    virtual void copy() {}
    virtual void bookmark() {}
    virtual void mark() {}
    virtual void quickMark(int /*colour*/) {}
    virtual void beginRange() {}
    virtual void recite() {}
    virtual void close() {}
    virtual void dismiss() {}
    virtual void openListeningSetup() {}
    virtual void stepAyah(int /*step*/) {}
};

} // namespace sq

#pragma once

// The process-wide card memory through which the reader reaches the live tray: the card it
// shows, the card to reopen for the next ayah, and the live tray's back and menu handles.
// The handles are weak: they name the tray that set them, are cleared by that tray only, and
// answer false once that tray is gone.

#include <QtCore/QObject>
#include <QtCore/QPointer>
#include <QtCore/QString>

#include <functional>
#include <optional>

namespace sq {

class AyahTrayCards
{
public:
    static int shownCard();
    static void setShownCard(int card);
    static std::optional<int> keepCard();
    static void setKeepCard(std::optional<int> card);
    static std::optional<QString> extraTool();
    static void setExtraTool(std::optional<QString> tool);
    static bool allToolsShown();
    static void setAllToolsShown(bool shown);

    // The reader walks from ayah to ayah: the next tray reopens the card shown now.
    static void keepShownCard() { setKeepCard(shownCard()); }
    // A fresh selection: the next tray starts on the first card.
    static void forgetKeptCard() { setKeepCard(std::nullopt); }

    // The live tray's handles; `owner` is the tray.
    static void publishHandles(QObject* owner, std::function<bool()> back, std::function<bool()> closeMenu);
    // Clears them only when `owner` set them (a newer tray may have replaced them).
    static void clearHandles(const QObject* owner);
    static bool hasLiveTray();

    // The live tray's step back (its open menu, then its first card); false without a tray.
    static bool back();
    // Closes the live tray's open menu; false when none was open or there is no tray.
    static bool closeMenu();

    static void resetForTesting();
};

} // namespace sq

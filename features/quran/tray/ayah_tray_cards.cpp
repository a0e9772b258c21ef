/*
 * Keeps one process-wide record behind static accessors: the card choices are plain values, while
 * the back and menu handles belong to a tray object. A tray calls publishHandles and later
 * clearHandles; back and closeMenu run a handle only while its owner is alive.
 */
#include "features/quran/tray/ayah_tray_cards.h"

namespace sq {

namespace {

struct CardMemory
{
    int shownCard = 0;
    std::optional<int> keepCard;
    std::optional<QString> extraTool;
    bool allToolsShown = false;
    // Becomes null by itself when the tray is destroyed, without a clearHandles call.
    QPointer<QObject> owner;
    bool hasOwner = false;
    std::function<bool()> back;
    std::function<bool()> closeMenu;
};

CardMemory& memory()
{
    static CardMemory m;
    return m;
}

bool ownerAlive()
{
    const CardMemory& m = memory();
    return m.hasOwner && !m.owner.isNull();
}

} // namespace

int AyahTrayCards::shownCard() { return memory().shownCard; }
void AyahTrayCards::setShownCard(int card) { memory().shownCard = card; }
std::optional<int> AyahTrayCards::keepCard() { return memory().keepCard; }
void AyahTrayCards::setKeepCard(std::optional<int> card) { memory().keepCard = card; }
std::optional<QString> AyahTrayCards::extraTool() { return memory().extraTool; }
void AyahTrayCards::setExtraTool(std::optional<QString> tool) { memory().extraTool = std::move(tool); }
bool AyahTrayCards::allToolsShown() { return memory().allToolsShown; }
void AyahTrayCards::setAllToolsShown(bool shown) { memory().allToolsShown = shown; }

void AyahTrayCards::publishHandles(QObject* owner, std::function<bool()> back, std::function<bool()> closeMenu)
{
    CardMemory& m = memory();
    m.owner = owner;
    m.hasOwner = owner != nullptr;
    m.back = std::move(back);
    m.closeMenu = std::move(closeMenu);
}

void AyahTrayCards::clearHandles(const QObject* owner)
{
    CardMemory& m = memory();
    // A destroyed owner reads as null here, so its old address no longer matches; its handles stay
    // stored, but ownerAlive keeps them from running.
    if (!m.hasOwner || m.owner.data() != owner)
        return;
    m.owner.clear();
    m.hasOwner = false;
    m.back = {};
    m.closeMenu = {};
}

bool AyahTrayCards::hasLiveTray()
{
    return ownerAlive();
}

bool AyahTrayCards::back()
{
    // A copy: the handle may replace the memory's own while it runs.
    const auto handle = ownerAlive() ? memory().back : std::function<bool()>();
    return handle ? handle() : false;
}

bool AyahTrayCards::closeMenu()
{
    // Copied for the same reason as in back: the handle may publish or clear handles while it
    // runs.
    const auto handle = ownerAlive() ? memory().closeMenu : std::function<bool()>();
    return handle ? handle() : false;
}

void AyahTrayCards::resetForTesting()
{
    memory() = CardMemory();
}

} // namespace sq

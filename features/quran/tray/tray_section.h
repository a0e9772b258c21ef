#pragma once

#include "features/quran/tray_tools/tray_tool.h"

#include <QtCore/QList>
#include <QtCore/QObject>
#include <QtCore/QString>

#include <array>

namespace sq {

Q_NAMESPACE

// The tray's study content, section by section: each is loaded on its own and notified on
// its own, so a card rebuilds only when one of its sections changes.
enum class TraySection {
    Tafsir,
    Translation,
    Asbab,
    Mutashabihat,
    Irab,
    Meanings,
    Sarf,
    Balagha,
    Topics,
    Mawsuah,
    Waqafat,
    Qiraat,
    Mukhtasar,
    Extras,
    Sayings,
    Nuzha,
    Rasm,
};
Q_ENUM_NS(TraySection)

inline constexpr int kTraySectionCount = 17;

// Every section in order.
inline constexpr std::array<TraySection, kTraySectionCount> kTraySections = {
    TraySection::Tafsir, TraySection::Translation, TraySection::Asbab,    TraySection::Mutashabihat,
    TraySection::Irab,   TraySection::Meanings,    TraySection::Sarf,     TraySection::Balagha,
    TraySection::Topics, TraySection::Mawsuah,     TraySection::Waqafat,  TraySection::Qiraat,
    TraySection::Mukhtasar, TraySection::Extras,   TraySection::Sayings,  TraySection::Nuzha,
    TraySection::Rasm,
};

// The lower-case name ("tafsir", "mutashabihat", ...).
QString traySectionName(TraySection section);

// The sections a tool's card reads (none for the audio and word study cards).
QList<TraySection> traySectionsOf(TrayTool tool);
// The sections read by the tools after each merge head stands for its group (in the group's
// order): each section once, at its first place.
QList<TraySection> traySectionsOfAll(const QList<TrayTool>& tools);

} // namespace sq

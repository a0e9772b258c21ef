#pragma once

// The tray's 23 study tools and its two layouts: their names (the stored form), titles,
// one-line descriptions and glyphs, the fixed lists (default order, default eight, merge
// groups, compact groups, the tools that cannot be pinned) and the lists derived from the
// user's preferences. Everything here is pure: the derived lists take the preferences as a
// value (TrayToolPrefs), so TrayTools and the tests share one rule.

#include "features/quran/shared/tray_glyph.h"

#include <QtCore/QList>
#include <QtCore/QString>

#include <optional>

namespace sq {

enum class TrayMode { Compact, Full };

// In declared order; the index is the declared position.
enum class TrayTool {
    Tafsir, Audio, Translation, Asbab, Irab, Mutashabihat, WordMeanings, Sarf, Balagha, Topics,
    Mawsuah, Waqafat, Qiraat, SurahInfo, Nasekh, Ahkam, Fatwas, Corpus, Qa, Sayings, Nuzha, Rasm,
    WordStudy,
};
inline constexpr int kTrayToolCount = 23;

QString trayToolName(TrayTool tool);
std::optional<TrayTool> trayToolNamed(const QString& name);
QString trayToolLabel(TrayTool tool);
QString trayToolDescription(TrayTool tool);
TrayGlyph trayToolGlyph(TrayTool tool);
// A merge head stands for its group: "الإعراب", "الموضوعات", "الأحكام"; otherwise the label.
QString trayToolDisplayName(TrayTool tool);
// The member's name on a merged card's tab and in a merged row: "الغريب" for word meanings,
// "موضوع الآية" for topics, otherwise the label.
QString trayToolShortName(TrayTool tool);

QList<TrayTool> allTrayTools();
// Names of tools, and the tools a stored list names in its order (unknown names dropped,
// duplicates kept).
QStringList trayToolNames(const QList<TrayTool>& tools);
QList<TrayTool> trayToolsNamed(const QStringList& names);

struct TrayToolGroup
{
    QString title;
    QList<TrayTool> tools;
    friend bool operator==(const TrayToolGroup&, const TrayToolGroup&) = default;
};

namespace tray_tools {

const QList<TrayTool>& defaultOrder();
const QList<TrayTool>& defaultEight();
// The four merge groups, each head first.
const QList<QList<TrayTool>>& mergedTools();
// The members of the group `head` heads; empty when it heads none.
QList<TrayTool> mergeGroupOf(TrayTool head);
bool isMergeHead(TrayTool tool);
const QList<TrayToolGroup>& compactGroups();
const QList<TrayTool>& unpinnable();
// The tools of the compact groups in group order, without word study (16).
const QList<TrayTool>& compactTools();
// The compact tools that can be pinned (15).
const QList<TrayTool>& pinnable();
// The head of the merge group holding the tool, else the tool itself.
TrayTool compactOf(TrayTool tool);

} // namespace tray_tools

// The five stored values the lists are derived from.
struct TrayToolPrefs
{
    TrayMode mode = TrayMode::Compact;
    bool noteDue = false;
    QList<TrayTool> pinned; // at most four; empty: none stored
    QList<TrayTool> hidden; // in insertion order
    QList<TrayTool> order;  // empty: none stored
    friend bool operator==(const TrayToolPrefs&, const TrayToolPrefs&) = default;
};

// Shown unless every member of its merge group (the tool alone outside a group) is hidden.
bool trayToolCountsAsShown(const TrayToolPrefs& prefs, TrayTool tool);
// All 23 tools: the stored order with every missing tool after its default predecessor.
QList<TrayTool> trayToolsOrdered(const TrayToolPrefs& prefs);
// The compact first card's tools, at most eight.
QList<TrayTool> trayEightTools(const TrayToolPrefs& prefs);
// The four compact groups with the tools not among the eight (word study always kept).
QList<TrayToolGroup> trayRestOfEight(const TrayToolPrefs& prefs);
// The stored usable pins (first four), else four heads walked from the order.
QList<TrayTool> trayPinnedTools(const TrayToolPrefs& prefs);

// The pin sheet's model: the pinned rows, the others, whether four are pinned and whether
// the user stored pins of their own.
struct TrayPinSheet
{
    QList<TrayTool> shown;
    QList<TrayTool> others;
    bool full = false;
    bool custom = false;
};
TrayPinSheet trayPinSheet(const TrayToolPrefs& prefs);
// The list after moving the item at `from` to `to` (its index after the move); out of range:
// unchanged.
QList<TrayTool> trayToolsMoved(QList<TrayTool> tools, int from, int to);

// The speed (pixels a second, positive: down) a sheet's list scrolls at while a dragged row
// overlaps its edge: 50 for each pixel of overlap past the top or bottom (the row's and the
// view's edges in one coordinate space), 0 while the row is inside.
inline constexpr double kTrayDragScrollFactor = 50;
double trayDragEdgeVelocity(double rowTop, double rowBottom, double viewTop, double viewBottom);

} // namespace sq

#pragma once

// The row of each tray tool: its title, icon-font code point, glyph, accent, the count of
// what the study content has for the ayah and the line under the title (the waiting line
// while loading, the counted phrase, or "لا يوجد لهذه الآية"), with the merged row of a
// compact group and the number a row's line starts with. The counts come from the study
// port's sections (TrayToolStudy, read by trayToolStudyOf); the rules here are pure.

#include "features/quran/shared/card_action_row.h"
#include "features/quran/tray_tools/tray_tool.h"

#include <QtCore/QList>
#include <QtCore/QMap>
#include <QtCore/QString>
#include <QtCore/QStringList>
#include <QtGui/QColor>

#include <functional>
#include <optional>

namespace sq {

class AyahTrayState;
struct ArabicNoun;

// What a tool's row needs to know of the loaded study content.
struct TrayToolStudy
{
    int tafsirBooks = 0;
    bool translationLoading = false;
    bool translationText = false;
    bool asbabLoading = false; // the asbab or the extras loading
    bool soundAsbabText = false;
    QStringList asbabBookAuthors; // one per book entry
    bool extrasLoading = false;
    int nasekh = 0;
    bool irabLoading = false;
    bool irabText = false;
    bool mutashabihatLoading = false; // its own or the extras
    int similarAyahs = 0;
    int precisionNotes = 0;
    bool surahInfo = false;
    QString surahName;
    bool meaningsLoading = false;
    int meaningWords = 0;
    bool sarfLoading = false;
    QStringList sarfBooks; // distinct, in order of first appearance
    bool balaghaLoading = false;
    QList<bool> balaghaTalks; // per entry: a talk clip
    bool topicsLoading = false;
    int topics = 0;
    bool mawsuahLoading = false;
    int mawsuahTopics = 0;
    bool waqafatLoading = false;
    QList<bool> waqafatTalks;
    bool qiraatLoading = false; // its own or the extras
    int qiraatWords = 0;
    QList<bool> ahkamTalks;
    int fatwas = 0;
    int corpusWords = 0;
    int questions = 0;
    bool sayingsLoading = false;
    bool sayingsInstalled = false;
    int sayings = 0;
    bool nuzhaLoading = false;
    int nuzha = 0;
    bool rasmLoading = false;
    int rasmEntries = 0;
    int rasmWords = 0;
};

// The chrome's colours the rows are drawn in.
struct TrayRowInk
{
    QColor text, secondary, rule;
    bool dark = false;
    // The accent made readable on the card (AppColors.tint); identity when absent.
    std::function<QColor(const QColor&)> tint;
};
// The current chrome's.
TrayRowInk currentTrayRowInk();

// The pure count rules of the rows.
QString trayStudyLine(bool loading, int count, const QString& waiting, const std::function<QString(int)>& phrase);
QString trayCountWithTalks(const ArabicNoun& noun, const QList<bool>& isTalk);
QString trayAhkamCount(const QList<bool>& isTalk);
QString trayQiraatWords(int n);
// The rasm book as the rasm row names it ("«إنباء الغمر»" until the study room says).
void setTrayRasmBookName(const QString& name);
// The number a line starts with (Western or Arabic-Indic digits followed by white space).
std::optional<int> trayLeadingCount(const QString& text);

struct TrayToolRow
{
    TrayTool tool = TrayTool::Tafsir;
    CardActionRow row;
    bool regular = false; // the icon is of the regular face
};

// The icon-font code point and face of a tool's row (word study's is U+F031, solid).
int trayToolIcon(TrayTool tool);
bool trayToolIconRegular(TrayTool tool);
QColor trayToolAccent(TrayTool tool);

// The rows of every tool but word study, in the table's order.
QList<TrayToolRow> trayToolRows(const TrayToolStudy& study, const TrayRowInk& ink);
// The row that stands for a tool in compact mode: word study's own (only with a word
// card), a tool's row, or a merge head's merged row; none when there is nothing to show.
std::optional<TrayToolRow> trayCompactRow(TrayTool tool, const QList<TrayToolRow>& rows, bool hasWordCard,
                                          const TrayRowInk& ink);
const TrayToolRow* trayRowOf(const QList<TrayToolRow>& rows, TrayTool tool);

// The study content the rows count, read from the tray's loaded sections.
TrayToolStudy trayToolStudyOf(const AyahTrayState& state, const QString& surahName);

} // namespace sq

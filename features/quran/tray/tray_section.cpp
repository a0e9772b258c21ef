/*
 * Turns study tools into the content sections their cards read. The per-tool table is the single
 * source; the list version expands each tool to its merge group, looks up every member there and
 * joins the results without repeats.
 */
#include "features/quran/tray/tray_section.h"

namespace sq {

QList<TraySection> traySectionsOf(TrayTool tool)
{
    using S = TraySection;
    switch (tool) {
    case TrayTool::Tafsir:
        return {S::Tafsir, S::Mukhtasar};
    case TrayTool::Audio:
    case TrayTool::WordStudy:
        return {};
    case TrayTool::Translation:
        return {S::Translation};
    case TrayTool::Asbab:
        return {S::Asbab, S::Extras};
    case TrayTool::Irab:
        return {S::Irab};
    case TrayTool::Mutashabihat:
        return {S::Mutashabihat, S::Extras};
    case TrayTool::WordMeanings:
        return {S::Meanings};
    case TrayTool::Sarf:
        return {S::Sarf};
    case TrayTool::Balagha:
        return {S::Balagha};
    case TrayTool::Topics:
        return {S::Topics};
    case TrayTool::Mawsuah:
        return {S::Mawsuah};
    case TrayTool::Waqafat:
        return {S::Waqafat};
    case TrayTool::Qiraat:
        return {S::Qiraat, S::Extras};
    case TrayTool::SurahInfo:
    case TrayTool::Nasekh:
    case TrayTool::Ahkam:
    case TrayTool::Fatwas:
    case TrayTool::Corpus:
    case TrayTool::Qa:
        return {S::Extras};
    case TrayTool::Sayings:
        return {S::Sayings};
    case TrayTool::Nuzha:
        return {S::Nuzha};
    case TrayTool::Rasm:
        return {S::Rasm};
    }
    // Reached only by a value that no case names, which then adds no sections.
    return {};
}

QList<TraySection> traySectionsOfAll(const QList<TrayTool>& tools)
{
    QList<TraySection> out;
    for (TrayTool tool : tools) {
        QList<TrayTool> members = tray_tools::mergeGroupOf(tool);
        // A tool without a merge group stands for itself; otherwise its sections would be lost.
        if (members.isEmpty())
            members = {tool};
        for (TrayTool member : members) {
            for (TraySection section : traySectionsOf(member)) {
                // Keeps the first place: Asbab then Qiraat, if neither is grouped, give Asbab,
                // Extras, Qiraat, with the second Extras dropped.
                if (!out.contains(section))
                    out << section;
            }
        }
    }
    return out;
}

} // namespace sq

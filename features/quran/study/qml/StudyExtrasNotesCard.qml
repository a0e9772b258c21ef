import QtQuick
import Qirfa.Theme
import Qirfa.Quran.Tray
import Qirfa.Quran.Study

// The card of the abrogation, rulings and fatwas tools until their own cards come: their
// notes from the extras section through the shared notes card, titled with the tool's label;
// the rulings counted as benefits and clips, the fatwas as fatwas.
StudyNotesCard {
    id: notes
    readonly property string toolName: tool ? tool.name : ""
    readonly property var extras: { if (sections) sections.revision; return sections ? sections.value(13) : null }
    readonly property var entries: extras ? (extras[toolName] || []) : []
    objectName: "studyExtrasNotesCard-" + toolName

    title: tool ? tool.label : ""
    icon: toolName === "fatwas" ? 0xF66F : toolName === "ahkam" ? 0xF24E : 0xF0EC
    accent: toolName === "fatwas" ? "#B0614A" : toolName === "ahkam" ? "#2F7D6B" : "#8B6B4A"
    items: StudyNoteItems.itemsOf(toolName, extras)
    footer: StudyNoteItems.sourceLine("vududuro radedava")
    countLabel: toolName === "fatwas" ? StudyCards.countWithTalks("fatwa", entries.map(() => false))
              : toolName === "ahkam" ? StudyCards.countWithTalks("benefit", StudyNoteItems.talkFlags(entries))
              : ""
}

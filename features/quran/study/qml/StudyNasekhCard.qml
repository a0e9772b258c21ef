import QtQuick
import Qirfa.Quran.Study

// The abrogation card: what the classical book says of the ayah ("قال " and its author over
// each passage, the book's part and page as its source) through the shared notes card, the
// book and its author credited under them; no count.
StudyNotesCard {
    readonly property var extras: { if (sections) sections.revision; return sections ? sections.value(13) : null }
    readonly property var entries: extras ? (extras.nasekh || []) : []
    objectName: "studyNasekhCard"
    title: "الناسخ والمنسوخ"
    icon: 0xF0EC
    accent: "#8B6B4A"
    items: StudyNoteItems.itemsOf("nasekh", extras)
    footer: StudyNotesFooters.nasekh(entries)
}

import QtQuick
import Qirfa.Quran.Study

// The fatwas card: the extras' fatwas through the shared notes card, counted as fatwas, the
// encyclopedia credited under them.
StudyNotesCard {
    readonly property var extras: { if (sections) sections.revision; return sections ? sections.value(13) : null }
    readonly property var entries: extras ? (extras.fatwas || []) : []
    objectName: "studyFatwasCard"
    title: "الفتاوى"
    icon: 0xF66F
    accent: "#B0614A"
    items: StudyNoteItems.itemsOf("fatwas", extras)
    footer: StudyNotesFooters.notes()
    countLabel: StudyCards.countWithTalks("fatwa", entries.map(() => false))
}

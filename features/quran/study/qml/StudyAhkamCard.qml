import QtQuick
import Qirfa.Quran.Study

// The rulings card: the extras' rulings (written notes, then talk clips, the first clip of a
// run headed "مقاطع مرئية") through the shared notes card, counted as benefits and clips, the
// encyclopedia credited under them.
StudyNotesCard {
    readonly property var extras: { if (sections) sections.revision; return sections ? sections.value(13) : null }
    readonly property var entries: extras ? (extras.ahkam || []) : []
    objectName: "studyAhkamCard"
    title: "أحكام القرآن"
    icon: 0xF24E
    accent: "#2F7D6B"
    items: StudyNoteItems.itemsOf("ahkam", extras)
    footer: StudyNotesFooters.notes()
    countLabel: StudyCards.countWithTalks("benefit", StudyNoteItems.talkFlags(entries))
}

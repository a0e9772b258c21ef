import QtQuick
import Qirfa.Theme
import Qirfa.Numerals
import Qirfa.Quran.Study

// Stand-in of the sayings list: each section as plain text (the quoted words as its heading,
// none when empty or for a summary kind, a long quotation cut; the kind; each saying with its
// note markers as numbers in parentheses and its notes, a commentary's prefixed "تعليق: "),
// then the source line and the removal of the pack, which asks first.
Column {
    id: list
    property var sections: []
    property color accent: AppColors.accent
    property color textColor: AppColors.textPrimary
    property color mutedColor: AppColors.textSecondary
    property real textScale: 1
    property bool confirming: false

    function heading(section) {
        if (!section.words || section.kind.indexOf("إجمال") >= 0)
            return ""
        const words = section.words.split(" ")
        return "﴿" + (words.length > 25 ? words.slice(0, 8).join(" ") + " …" : section.words) + "﴾"
    }
    function sayingText(text) {
        return text.replace(/\[\^(\d+)\]/g, (m, n) => "(" + Numerals.format(n) + ")")
    }
    function noteText(note) {
        return "(" + Numerals.format(String(note.n)) + ") " + (note.commentary ? "تعليق: " : "") + note.text
    }

    objectName: "sayingsList"
    spacing: 14
    topPadding: 10
    bottomPadding: 12

    Repeater {
        model: list.sections
        delegate: Column {
            required property var modelData
            width: list.width - 32
            x: 16
            spacing: 6
            Text {
                visible: text.length > 0
                width: parent.width
                wrapMode: Text.Wrap
                font.family: AppTheme.current.font.family
                font.pixelSize: 17 * list.textScale
                color: list.accent
                text: list.heading(modelData)
            }
            Text {
                visible: text.length > 0
                width: parent.width
                font.family: AppTheme.current.font.family
                font.pixelSize: 11 * list.textScale
                color: list.mutedColor
                text: modelData.kind
            }
            Repeater {
                model: modelData.sayings
                delegate: Column {
                    required property var modelData
                    width: parent.width
                    spacing: 4
                    Text {
                        objectName: "sayingText"
                        width: parent.width
                        wrapMode: Text.Wrap
                        font.family: AppTheme.current.font.family
                        font.pixelSize: 14 * list.textScale
                        lineHeight: 1.6
                        color: list.textColor
                        text: list.sayingText(modelData.text)
                    }
                    Repeater {
                        model: modelData.notes
                        delegate: Text {
                            required property var modelData
                            objectName: "sayingNote"
                            width: parent.width
                            wrapMode: Text.Wrap
                            font.family: AppTheme.current.font.family
                            font.pixelSize: 11.5 * list.textScale
                            color: list.mutedColor
                            text: list.noteText(modelData)
                        }
                    }
                }
            }
        }
    }
    Text {
        visible: StudySayings.sample
        width: list.width - 32
        x: 16
        wrapMode: Text.Wrap
        font.family: AppTheme.current.font.family
        font.pixelSize: 10
        color: list.mutedColor
        text: "المصدر: عيّنة مولّدة آليًا للتجربة، لا من كتاب"
    }
    Row {
        x: 16
        spacing: 12
        Text {
            objectName: "sayingsRemove"
            visible: !list.confirming
            font.family: AppTheme.current.font.family
            font.pixelSize: 12
            color: list.accent
            text: "حذف الكتاب من الجهاز"
            TapHandler { onTapped: list.confirming = true }
        }
        Text {
            objectName: "sayingsRemoveQuestion"
            visible: list.confirming
            font.family: AppTheme.current.font.family
            font.pixelSize: 12
            color: list.textColor
            text: "حذف التفسير بالمأثور؟"
        }
        Text {
            objectName: "sayingsRemoveConfirm"
            visible: list.confirming
            font.family: AppTheme.current.font.family
            font.pixelSize: 12
            font.weight: Font.Bold
            color: list.accent
            text: "حذف"
            TapHandler {
                onTapped: {
                    list.confirming = false
                    StudySayings.remove()
                }
            }
        }
        Text {
            visible: list.confirming
            font.family: AppTheme.current.font.family
            font.pixelSize: 12
            color: list.mutedColor
            text: "إلغاء"
            TapHandler { onTapped: list.confirming = false }
        }
    }
}

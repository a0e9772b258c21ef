import QtQuick
import QtQuick.Controls
import Qirfa.Theme
import Qirfa.Kit
import Qirfa.Search

// One place of a list: in the recent list its tool's icon first and a chevron last; in the
// saved list the note button and the remove button last. The title on at most two lines, the
// subtitle and how long ago, and the note under a pen when there is one. A tap opens it.
SearchTapTile {
    id: row
    property var place: ({})
    property bool recentMode: false
    signal opened()
    signal noteAsked()
    signal removeAsked()
    readonly property color tint: place.hasColor ? AppColors.chrome.tint(place.color) : AppColors.accent

    objectName: "study-place-" + (place.id || "")
    implicitHeight: Math.max(60, texts.implicitHeight + 24)
    semanticsLabel: place.title || ""
    ringRadius: 12
    tapAction: () => row.opened()

    FaIcon {
        id: toolIcon
        anchors.left: parent.left
        anchors.leftMargin: 16
        anchors.verticalCenter: parent.verticalCenter
        visible: row.recentMode
        glyph: row.place.icon || 0xF518
        regular: !!row.place.iconRegular
        size: 15
        color: row.tint
    }
    Column {
        id: texts
        anchors.left: row.recentMode ? toolIcon.right : parent.left
        anchors.leftMargin: row.recentMode ? 12 : 16
        anchors.right: ends.left
        anchors.rightMargin: 8
        anchors.verticalCenter: parent.verticalCenter
        spacing: 3
        Text {
            width: parent.width
            text: row.place.title || ""
            textFormat: Text.PlainText
            wrapMode: Text.WordWrap
            maximumLineCount: 2
            elide: Text.ElideRight
            horizontalAlignment: Text.AlignLeft
            font.family: AppTheme.current.font.family
            font.pixelSize: 15
            font.weight: 700
            color: AppColors.textPrimary
            Accessible.ignored: true
        }
        Text {
            width: parent.width
            text: row.place.subline || ""
            textFormat: Text.PlainText
            elide: Text.ElideRight
            horizontalAlignment: Text.AlignLeft
            font.family: AppTheme.current.font.family
            font.pixelSize: 12
            color: AppColors.textSecondary
            Accessible.ignored: true
        }
        Row {
            objectName: "place-note-line"
            visible: !!row.place.hasNote
            width: parent.width
            spacing: 6
            topPadding: 2
            FaIcon {
                id: pen
                glyph: 0xF044
                regular: true
                size: 12
                color: AppColors.accent
            }
            Text {
                width: parent.width - pen.width - 6
                text: row.place.note || ""
                textFormat: Text.PlainText
                wrapMode: Text.WordWrap
                horizontalAlignment: Text.AlignLeft
                font.family: AppTheme.current.font.family
                font.pixelSize: 13
                color: Qt.rgba(AppColors.textPrimary.r, AppColors.textPrimary.g, AppColors.textPrimary.b, 0.8)
            }
        }
    }
    Row {
        id: ends
        anchors.right: parent.right
        anchors.rightMargin: 8
        anchors.verticalCenter: parent.verticalCenter
        spacing: 2
        FaIcon {
            anchors.verticalCenter: parent.verticalCenter
            visible: row.recentMode
            glyph: 0xF053
            size: 11
            color: Qt.rgba(AppColors.textSecondary.r, AppColors.textSecondary.g, AppColors.textSecondary.b, 0.6)
        }
        StudyPlaceIconButton {
            objectName: "study-note-button"
            visible: !row.recentMode
            glyph: 0xF044
            regular: true
            color: AppColors.textSecondary
            tip: row.place.hasNote ? "تعديل الملاحظة" : "إضافة ملاحظة"
            onPressed: row.noteAsked()
        }
        StudyPlaceIconButton {
            objectName: "study-remove-button"
            visible: !row.recentMode
            glyph: 0xE0BB
            color: AppColors.accent
            tip: "إزالة من المحفوظات"
            onPressed: row.removeAsked()
        }
    }
}

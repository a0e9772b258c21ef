import QtQuick
import QtQuick.Controls
import Qirfa.Theme
import Qirfa.Kit
import Qirfa.Numerals
import Qirfa.Quran.Reader

// The recitation downloads sheet until the audio room's own: the selected voice's surahs with
// their status, each with play (the reader's action), download or cancel.
Rectangle {
    id: sheet
    objectName: "audio-downloads-sheet"
    property var controller: null
    property var downloadController: null
    // Called with a surah number.
    property var playAction: null
    readonly property alias model: rows
    readonly property alias list: list

    color: AppColors.background
    LayoutMirroring.enabled: true
    LayoutMirroring.childrenInherit: true

    QuranAudioDownloadsSheetModel {
        id: rows
        downloads: sheet.downloadController
        controller: sheet.controller
    }

    AppSheetHeader {
        id: header
        anchors { left: parent.left; right: parent.right; top: parent.top; leftMargin: 16; rightMargin: 16 }
        title: "تنزيل التلاوات"
        closeAction: () => Kit.back(sheet)
    }
    Text {
        id: voice
        anchors { left: parent.left; right: parent.right; top: header.bottom; margins: 16; topMargin: 6 }
        text: rows.reciterName
        textFormat: Text.PlainText
        horizontalAlignment: Text.AlignHCenter
        elide: Text.ElideRight
        color: AppColors.textSecondary
        font.family: AppTheme.current.bodyMedium.font.family
        font.pixelSize: 14
    }
    ListView {
        id: list
        anchors { left: parent.left; right: parent.right; top: voice.bottom; bottom: parent.bottom; topMargin: 10 }
        clip: true
        model: rows.rows
        boundsBehavior: Flickable.StopAtBounds
        delegate: Item {
            id: row
            required property var modelData
            width: ListView.view.width
            height: 58
            Rectangle {
                anchors { left: parent.left; right: parent.right; bottom: parent.bottom; leftMargin: 16; rightMargin: 16 }
                height: 1
                color: AppColors.chrome.inkWash(0.08)
            }
            Text {
                id: number
                anchors { left: parent.left; leftMargin: 16; verticalCenter: parent.verticalCenter }
                width: 30
                text: Numerals.format(String(row.modelData.surah))
                textFormat: Text.PlainText
                horizontalAlignment: Text.AlignHCenter
                color: AppColors.accent
                font.family: AppTheme.current.bodyMedium.font.family
                font.pixelSize: 14
            }
            Column {
                anchors { left: number.right; leftMargin: 10; right: actions.left; rightMargin: 10; verticalCenter: parent.verticalCenter }
                spacing: 2
                Text {
                    width: parent.width
                    text: row.modelData.name
                    textFormat: Text.PlainText
                    elide: Text.ElideRight
                    color: AppColors.textPrimary
                    font.family: AppTheme.current.bodyMedium.font.family
                    font.pixelSize: 16
                }
                Text {
                    width: parent.width
                    text: row.modelData.status
                    textFormat: Text.PlainText
                    elide: Text.ElideRight
                    color: AppColors.textSecondary
                    font.family: AppTheme.current.bodyMedium.font.family
                    font.pixelSize: 12
                }
            }
            Row {
                id: actions
                anchors { right: parent.right; rightMargin: 16; verticalCenter: parent.verticalCenter }
                spacing: 6
                QirfaAdaptiveIconButton {
                    objectName: "play-" + row.modelData.surah
                    visible: row.modelData.canPlay
                    glyph: Fa.play
                    tooltip: "تشغيل"
                    pressAction: () => { if (typeof sheet.playAction === "function") sheet.playAction(row.modelData.surah) }
                }
                QirfaAdaptiveIconButton {
                    objectName: "download-" + row.modelData.surah
                    visible: row.modelData.canDownload
                    glyph: 0xF019
                    tooltip: "تنزيل"
                    pressAction: () => rows.download(row.modelData.surah)
                }
                QirfaAdaptiveIconButton {
                    visible: row.modelData.canCancel
                    glyph: Fa.xmark
                    tooltip: "إلغاء"
                    pressAction: () => rows.cancel(row.modelData.surah)
                }
            }
        }
    }
}

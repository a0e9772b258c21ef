import QtQuick
import QtQuick.Controls
import Qirfa.Theme
import Qirfa.Numerals
import Qirfa.QuranAudio

// The console's download rows: the download controller's selected voice, its queue with the
// pause message, the catalogue refresh and the leftover offer, and every surah with its
// status, progress, timings and update, with download, cancel, delete and repair.
Item {
    id: root

    required property AudioDownloadsPanel panel

    readonly property var queue: root.panel.queue
    readonly property var catalog: root.panel.catalog

    function statusText(row) {
        let text = row.status
        if (row.status === "downloading" || row.status === "paused")
            text += " " + Numerals.format(Math.round(row.progress * 100)) + "٪"
        return text + " · توقيتات " + row.timing + (row.update ? " · تحديث" : "")
    }

    Rectangle {
        id: rule
        width: parent.width
        height: 1
        color: AppColors.border
    }
    Text {
        id: title
        anchors.top: rule.bottom
        anchors.topMargin: 8
        width: parent.width
        text: "التنزيلات · " + (root.catalog.selected || "")
        textFormat: Text.PlainText
        color: AppColors.textPrimary
        font.family: AppTheme.current.bodyLarge.font.family
        font.pixelSize: 16
        font.weight: 600
    }
    Flow {
        id: actions
        anchors.top: title.bottom
        anchors.topMargin: 6
        width: parent.width
        spacing: 6
        Button { objectName: "downloadAllButton"; text: "نزّل الكل"; onClicked: root.panel.downloadAll() }
        Button { objectName: "pauseDownloadsButton"; text: "إيقاف مؤقت"; onClicked: root.panel.pause() }
        Button { objectName: "resumeDownloadsButton"; text: "متابعة"; onClicked: root.panel.resume() }
        Button { objectName: "stopDownloadsButton"; text: "إيقاف"; onClicked: root.panel.stop() }
        Button {
            objectName: "refreshCatalogButton"
            text: "تحديث الفهرس"
            enabled: !root.catalog.refreshing
            onClicked: root.panel.refreshCatalog()
        }
    }
    Text {
        id: queueLine
        objectName: "downloadsQueueLine"
        anchors.top: actions.bottom
        anchors.topMargin: 6
        width: parent.width
        text: "في الطابور " + Numerals.format(root.queue.length || 0)
              + (root.queue.active ? " · يعمل" : "") + (root.queue.paused ? " · متوقف" : "")
              + (root.queue.message ? " · " + root.queue.message : "")
              + (root.catalog.refreshing ? " · يُحدَّث الفهرس" : "")
              + (root.catalog.offline ? " · الفهرس دون اتصال" : "")
              + (root.catalog.error ? " · " + root.catalog.error : "")
        textFormat: Text.PlainText
        wrapMode: Text.Wrap
        color: root.queue.message || root.catalog.error ? AppTheme.current.error : AppColors.textSecondary
        font.family: AppTheme.current.bodyMedium.font.family
        font.pixelSize: 13
    }
    Row {
        id: offer
        anchors.top: queueLine.bottom
        visible: !!(root.catalog.leftover && root.catalog.leftover.reciterId)
        height: visible ? implicitHeight : 0
        spacing: 6
        Text {
            anchors.verticalCenter: parent.verticalCenter
            text: visible ? "تسجيلات قديمة: " + root.catalog.leftover.label + " · "
                            + Numerals.format(Math.round(root.catalog.leftover.bytes / 1048576)) + " م.ب" : ""
            textFormat: Text.PlainText
            color: AppColors.textSecondary
            font.family: AppTheme.current.bodyMedium.font.family
            font.pixelSize: 13
        }
        Button { text: "احذف"; onClicked: root.panel.deleteLeftover() }
        Button { text: "أبقِ"; onClicked: root.panel.keepLeftover() }
    }
    ListView {
        id: list
        objectName: "downloadsList"
        anchors.top: offer.bottom
        anchors.topMargin: 6
        anchors.bottom: parent.bottom
        width: parent.width
        clip: true
        spacing: 2
        model: root.panel.rows
        delegate: Row {
            width: list.width
            spacing: 6
            Text {
                anchors.verticalCenter: parent.verticalCenter
                width: 64
                text: "سورة " + Numerals.format(modelData.surah)
                textFormat: Text.PlainText
                color: AppColors.textPrimary
                font.family: AppTheme.current.bodyMedium.font.family
                font.pixelSize: 13
                font.weight: 600
            }
            Text {
                objectName: "downloadStatus" + modelData.surah
                anchors.verticalCenter: parent.verticalCenter
                width: list.width - 64 - 4 * 34 - 30
                text: root.statusText(modelData) + (modelData.error ? " · " + modelData.error : "")
                textFormat: Text.PlainText
                elide: Text.ElideRight
                color: modelData.status === "failed" ? AppTheme.current.error
                       : modelData.status === "downloaded" ? AppColors.accent : AppColors.textSecondary
                font.family: AppTheme.current.bodyMedium.font.family
                font.pixelSize: 12
            }
            ToolButton { width: 34; text: "↓"; onClicked: root.panel.download(modelData.surah) }
            ToolButton { width: 34; text: "×"; enabled: modelData.pending; onClicked: root.panel.cancel(modelData.surah) }
            ToolButton { width: 34; text: "⌫"; onClicked: root.panel.remove(modelData.surah) }
            ToolButton { width: 34; text: "↻"; onClicked: root.panel.repair(modelData.surah) }
        }
    }
}

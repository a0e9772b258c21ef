import QtQuick
import QtQuick.Controls
import Qirfa.Theme
import Qirfa.Kit
import Qirfa.QuranAudio

// The play queue as a plain list over the window: one row per item, the current one marked;
// a tap plays from it.
Popup {
    id: sheet
    parent: Overlay.overlay
    modal: true
    anchors.centerIn: parent
    width: Math.min(420, parent ? parent.width - 40 : 420)
    height: Math.min(520, parent ? parent.height - 80 : 520)
    padding: 12
    LayoutMirroring.enabled: true
    LayoutMirroring.childrenInherit: true

    QuranQueueList {
        id: queue
        onPlayFailed: AppToast.show(sheet.contentItem, "تعذر تشغيل التلاوة. تحقق من الاتصال.")
    }

    background: Rectangle {
        radius: 20
        color: AppColors.surface
        border.color: AppColors.border
    }
    contentItem: Column {
        spacing: 8
        Text {
            text: "قائمة التشغيل"
            textFormat: Text.PlainText
            color: AppColors.textPrimary
            font.pixelSize: 16
            font.weight: Font.Black
        }
        Text {
            visible: queue.items.length === 0
            text: "لا شيء في قائمة التشغيل"
            textFormat: Text.PlainText
            color: AppColors.textSecondary
            font.pixelSize: 13
        }
        ListView {
            id: list
            width: parent.width
            height: sheet.availableHeight - 40
            clip: true
            model: queue.items
            currentIndex: queue.currentIndex
            Component.onCompleted: positionViewAtIndex(Math.max(0, queue.currentIndex), ListView.Center)
            delegate: ItemDelegate {
                required property var modelData
                required property int index
                width: list.width
                height: 40
                Accessible.name: modelData.title
                contentItem: Text {
                    text: modelData.title
                    textFormat: Text.PlainText
                    color: modelData.current ? AppColors.accent : AppColors.textPrimary
                    font.pixelSize: 14
                    font.weight: modelData.current ? Font.Black : Font.Normal
                    verticalAlignment: Text.AlignVCenter
                }
                onClicked: {
                    queue.playAt(index)
                    sheet.close()
                }
            }
        }
    }
}

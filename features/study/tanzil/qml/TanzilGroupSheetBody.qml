import QtQuick
import Qirfa.Theme
import Qirfa.Kit
import Qirfa.Study

// The group sheet's content: the group's view at scale 1 in the tone fixed when the sheet
// opened, then the source line. A place closes the sheet with its ayah.
Item {
    id: body
    objectName: "tanzilGroupSheetBody"
    property var opening: null
    readonly property alias view: view
    Component.onCompleted: {
        if (!opening)
            opening = TanzilGroupSheet.takePending()
        TanzilGroupSheet.openedBody = body
    }
    Component.onDestruction: {
        if (TanzilGroupSheet.openedBody === body)
            TanzilGroupSheet.openedBody = null
    }

    width: parent ? parent.width : 0
    implicitHeight: column.implicitHeight + 28

    Column {
        id: column
        x: 16
        y: 4
        width: body.width - 32
        TanzilGroupView {
            id: view
            width: parent.width
            group: body.opening ? body.opening.group : ({})
            hereSurah: body.opening ? body.opening.here.surah : 0
            hereAyah: body.opening ? body.opening.here.ayah : 0
            textColor: AppColors.textPrimary
            mutedColor: AppColors.textSecondary
            // Read once: the tone chosen at opening.
            tone: body.opening ? body.opening.tone : AppColors.accent
            textScale: 1
            onOpenAyah: (surah, ayah) => Kit.close(body, { surah: surah, ayah: ayah })
        }
        Item { width: 1; height: 14 }
        Text {
            objectName: "tanzilSource"
            width: parent.width
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.Wrap
            textFormat: Text.PlainText
            font.family: AppTheme.current.font.family
            font.pixelSize: 10 // 9.5, whole
            color: Qt.alpha(AppColors.textSecondary, 0.6)
            text: TanzilViews.sourceLine()
        }
    }
}

import QtQuick
import Qirfa.Theme
import Qirfa.Kit
import Qirfa.Library

// "فهرس التفسير": a filter over both tabs, "السور" (a surah's row opens its first passage) and
// "الآيات" (every passage); a row closes the sheet with its entry index.
Item {
    id: sheet
    property QtObject source: TafsirReaderSheets.pendingSource
    property int tab: 0
    readonly property alias model: rows

    objectName: "tafsirFahresSheet"
    LayoutMirroring.enabled: true
    LayoutMirroring.childrenInherit: true

    TafsirSheetModel { id: rows; source: sheet.source }

    Column {
        id: head
        x: 16
        y: 8
        width: sheet.width - 32
        spacing: 0
        Text {
            width: parent.width
            text: "فهرس التفسير"
            horizontalAlignment: Text.AlignHCenter
            font.family: AppTheme.current.font.family
            font.pixelSize: 20
            font.weight: 600
            color: AppColors.textPrimary
        }
        Item { width: 1; height: 16 }
        TafsirSheetSearchField {
            objectName: "fahresSearch"
            width: parent.width
            hint: "ابحث بسورة أو رقم آية..."
            changeAction: (text) => rows.query = text
        }
        Item { width: 1; height: 16 }
        Rectangle {
            width: parent.width
            height: 44
            radius: height / 2
            color: Qt.rgba(AppColors.textPrimary.r, AppColors.textPrimary.g, AppColors.textPrimary.b, 0.045)
            Row {
                anchors.fill: parent
                anchors.margins: 3
                Repeater {
                    model: ["السور", "الآيات"]
                    Rectangle {
                        required property string modelData
                        required property int index
                        objectName: "fahresTab" + index
                        width: parent.width / 2
                        height: parent.height
                        radius: height / 2
                        color: sheet.tab === index ? Qt.rgba(AppColors.accent.r, AppColors.accent.g, AppColors.accent.b, 0.15) : "transparent"
                        Accessible.role: Accessible.PageTab
                        Accessible.name: modelData
                        Text {
                            anchors.centerIn: parent
                            text: modelData
                            font.family: AppTheme.current.font.family
                            font.pixelSize: 14
                            font.weight: Font.Bold
                            color: sheet.tab === index ? AppColors.accent
                                : Qt.rgba(AppColors.textPrimary.r, AppColors.textPrimary.g, AppColors.textPrimary.b, 0.55)
                        }
                        TapHandler { onTapped: sheet.tab = index }
                    }
                }
            }
        }
    }
    TafsirSheetList {
        objectName: "fahresSurahs"
        x: 16
        width: sheet.width - 32
        anchors.top: head.bottom
        anchors.topMargin: 16
        anchors.bottom: parent.bottom
        anchors.bottomMargin: 24
        visible: sheet.tab === 0
        rows: rows.surahRows
        emptyText: "لا توجد سور مطابقة"
        chooseAction: (index) => Kit.close(sheet, index)
    }
    TafsirSheetList {
        objectName: "fahresPassages"
        x: 16
        width: sheet.width - 32
        anchors.top: head.bottom
        anchors.topMargin: 16
        anchors.bottom: parent.bottom
        anchors.bottomMargin: 24
        visible: sheet.tab === 1
        rows: rows.passageRows
        emptyText: "لا توجد آيات مطابقة"
        chooseAction: (index) => Kit.close(sheet, index)
    }
}

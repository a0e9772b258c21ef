import QtQuick
import Qirfa.Theme
import Qirfa.Quran.Shared

// The surah and segment pickers of the set-up sheet: a heading, the search field, and the
// rows a query keeps (or "لا توجد نتائج"); a tap picks a row's number. `rowsFor(query)`
// answers the rows: number, numberText, title, subtitle. With `quranTitles` (the segments,
// named by their opening words) the titles are set in the Quran's face.
Rectangle {
    id: picker
    property string heading: ""
    property string hint: ""
    property var rowsFor: null
    property bool quranTitles: false
    property string query: ""
    readonly property var rows: rowsFor ? rowsFor(query) : []
    signal picked(int number)

    color: AppColors.background
    // Laid out right to left by hand, as the sheet is: no mirroring from the route around it.
    LayoutMirroring.enabled: false
    LayoutMirroring.childrenInherit: true

    Column {
        id: head
        anchors.horizontalCenter: parent.horizontalCenter
        width: Math.min(parent.width - 32, 760)
        spacing: 10
        topPadding: 12
        Text {
            width: parent.width
            horizontalAlignment: Text.AlignRight
            text: picker.heading
            color: AppColors.textPrimary
            font.pixelSize: 19
            font.weight: Font.Black
        }
        QuranAudioPickerSearchField {
            objectName: "pickerSearch"
            width: parent.width
            hintText: picker.hint
            changeAction: function(text) { picker.query = text }
        }
        Rectangle { width: parent.width; height: 1; color: AppColors.border }
    }
    Text {
        objectName: "noResults"
        anchors.top: head.bottom
        anchors.bottom: parent.bottom
        width: parent.width
        visible: picker.rows.length === 0
        horizontalAlignment: Text.AlignHCenter
        verticalAlignment: Text.AlignVCenter
        text: "لا توجد نتائج"
        color: AppColors.textSecondary
        font.pixelSize: 14
    }
    ListView {
        id: list
        objectName: "pickerRows"
        anchors.top: head.bottom
        anchors.bottom: parent.bottom
        anchors.horizontalCenter: parent.horizontalCenter
        width: head.width
        clip: true
        model: picker.rows
        delegate: Item {
            required property var modelData
            width: list.width
            height: 60
            QuranAudioPickerNumberBadge {
                id: badge
                objectName: "rowBadge"
                anchors.right: parent.right
                anchors.verticalCenter: parent.verticalCenter
                text: modelData.numberText
            }
            Column {
                anchors.right: badge.left
                anchors.rightMargin: 12
                anchors.left: parent.left
                anchors.verticalCenter: parent.verticalCenter
                Text {
                    objectName: "rowTitle"
                    width: parent.width
                    horizontalAlignment: Text.AlignRight
                    text: modelData.title
                    textFormat: Text.PlainText
                    color: AppColors.textPrimary
                    font.family: picker.quranTitles ? AppTextStyles.quranText(16).font.family : AppTheme.current.font.family
                    font.pixelSize: 16
                    font.weight: picker.quranTitles ? Font.Normal : Font.Bold
                    lineHeight: picker.quranTitles ? 1.45 : 1
                    elide: Text.ElideLeft
                }
                Text {
                    width: parent.width
                    horizontalAlignment: Text.AlignRight
                    text: modelData.subtitle
                    textFormat: Text.PlainText
                    color: AppColors.textSecondary
                    font.pixelSize: 12
                    maximumLineCount: 1
                    elide: Text.ElideLeft
                }
            }
            ListeningHairline { anchors.bottom: parent.bottom }
            MouseArea { anchors.fill: parent; onClicked: picker.picked(modelData.number) }
        }
    }
}

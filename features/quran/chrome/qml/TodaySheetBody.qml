import QtQuick
import Qirfa.Theme
import Qirfa.Quran.Chrome

// Today: the Hijri and Gregorian dates with the city, the six times with the next prayer
// marked and counted down, the line naming tomorrow's first prayer after the day's last one,
// or the hint while there are no times. Right to left; TodaySheetModel makes every line.
Column {
    id: body
    property var model: TodaySheetModel {}
    readonly property alias rowsRepeater: rows

    width: parent ? parent.width : 360
    spacing: 8
    padding: 18
    topPadding: 6
    // Laid out right to left by hand: alignments and rows say so themselves.
    LayoutMirroring.enabled: false
    LayoutMirroring.childrenInherit: true

    Text {
        objectName: "hijriLine"
        width: body.width - 2 * body.padding
        horizontalAlignment: Text.AlignRight
        text: body.model.hijriLine
        textFormat: Text.PlainText
        font: ReaderChromeLayout.font(20, 600)
        color: AppColors.textPrimary
        wrapMode: Text.Wrap
    }
    Text {
        objectName: "gregorianLine"
        width: body.width - 2 * body.padding
        horizontalAlignment: Text.AlignRight
        text: body.model.gregorianLine
        textFormat: Text.PlainText
        font: ReaderChromeLayout.font(12, 700)
        color: AppColors.textSecondary
        wrapMode: Text.Wrap
    }
    Text {
        objectName: "hint"
        visible: body.model.hint !== ""
        width: body.width - 2 * body.padding
        horizontalAlignment: Text.AlignRight
        topPadding: 8
        text: body.model.hint
        textFormat: Text.PlainText
        font: ReaderChromeLayout.font(14, 500)
        color: AppColors.textSecondary
        wrapMode: Text.Wrap
    }
    Item { width: 1; height: 4; visible: body.model.rows.length > 0 }
    Repeater {
        id: rows
        model: body.model.rows
        delegate: TodayRow {
            required property var modelData
            width: body.width - 2 * body.padding
            name: modelData.name
            time: modelData.time
            next: modelData.next
            countdown: modelData.countdown
            spokenLabel: modelData.spokenLabel
        }
    }
    Text {
        objectName: "tomorrowLine"
        visible: body.model.tomorrowLine !== ""
        width: body.width - 2 * body.padding
        horizontalAlignment: Text.AlignRight
        topPadding: 4
        text: body.model.tomorrowLine
        textFormat: Text.PlainText
        font: ReaderChromeLayout.font(12, 800)
        color: AppColors.accent
        wrapMode: Text.Wrap
    }
    Item { width: 1; height: 16 }
}

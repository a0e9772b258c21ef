import QtQuick
import Qirfa.Theme
import Qirfa.Numerals

// Stand-in for the reader chrome's per-page chrome: the surah name and the juz above the
// page image, the page number below it.
Item {
    id: root
    property int page: 1
    property string surahName
    property int juz: 0
    property rect imageRect
    property color ink: AppColors.textPrimary

    Text {
        x: root.imageRect.x
        width: root.imageRect.width
        y: Math.max(0, root.imageRect.y - height - 2)
        horizontalAlignment: Text.AlignRight
        text: root.surahName
        textFormat: Text.PlainText
        font: AppTextStyles.bookText(13, 1.4).font
        color: root.ink
        opacity: 0.7
    }
    Text {
        x: root.imageRect.x
        width: root.imageRect.width
        y: Math.max(0, root.imageRect.y - height - 2)
        horizontalAlignment: Text.AlignLeft
        visible: root.juz > 0
        text: Numerals.format("الجزء " + root.juz)
        textFormat: Text.PlainText
        font: AppTextStyles.bookText(13, 1.4).font
        color: root.ink
        opacity: 0.7
    }
    Text {
        anchors.horizontalCenter: parent.horizontalCenter
        y: root.imageRect.y + root.imageRect.height + 2
        text: Numerals.format(root.page)
        textFormat: Text.PlainText
        font: AppTextStyles.bookText(13, 1.4).font
        color: root.ink
        opacity: 0.7
    }
}

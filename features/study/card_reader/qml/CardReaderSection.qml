import QtQuick
import Qirfa.Theme
import Qirfa.Study

// One section of the card reader, laid out in its own direction (a left-to-right translation
// inside the right-to-left screen): after a divider when it is not the first, the heading
// (13, heaviest, accent), the body as selectable text, "المصدر: " and the source (12).
Column {
    id: view
    // {body, heading, source, direction} as AyahCardReaderState.shown gives it.
    property var section: ({})
    property bool divided: false
    property real textScale: 1
    readonly property bool leftToRight: section.direction === "ltr"
    readonly property alias body: body

    LayoutMirroring.enabled: !leftToRight
    LayoutMirroring.childrenInherit: true

    Item {
        visible: view.divided
        width: parent.width
        height: visible ? 29 : 0
        Rectangle {
            y: 14
            width: parent.width
            height: 1
            color: Qt.rgba(AppColors.border.r, AppColors.border.g, AppColors.border.b, AppColors.border.a * 0.7)
        }
    }
    Text {
        objectName: "cardReaderHeading"
        visible: !!view.section.heading
        width: parent.width
        text: view.section.heading || ""
        textFormat: Text.PlainText
        wrapMode: Text.Wrap
        horizontalAlignment: Text.AlignLeft
        color: AppColors.accent
        font.family: AppTheme.current.font.family
        font.pixelSize: 13
        font.weight: Font.Black
    }
    Item { visible: !!view.section.heading; width: 1; height: 8 }
    StudySelectableText {
        id: body
        objectName: "cardReaderBody"
        width: parent.width
        plain: view.section.body || ""
        size: 18 * view.textScale
        leftToRight: view.leftToRight
    }
    Item { visible: !!view.section.source; width: 1; height: 10 }
    Text {
        objectName: "cardReaderSource"
        visible: !!view.section.source
        width: parent.width
        text: "المصدر: " + (view.section.source || "")
        textFormat: Text.PlainText
        wrapMode: Text.Wrap
        horizontalAlignment: Text.AlignLeft
        color: Qt.rgba(AppColors.textSecondary.r, AppColors.textSecondary.g, AppColors.textSecondary.b, 0.75)
        font.family: AppTheme.current.font.family
        font.pixelSize: 12
    }
}

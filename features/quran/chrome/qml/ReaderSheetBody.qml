import QtQuick
import QtQuick.Window
import Qirfa.Quran.Chrome

// A reader sheet's content column: as wide as the sheet, or capped at the sheet's maximum
// content width and centred at the top when that is narrower than the window.
Item {
    id: body
    property real windowWidth: Window.window ? Window.window.width : width
    property real windowHeight: Window.window ? Window.window.height : height
    property real spacing: 0
    default property alias content: column.data
    readonly property real maxContentWidth: ReaderChromeLayout.sheetMaxContentWidth(windowWidth, windowHeight)
    readonly property bool capped: maxContentWidth < windowWidth - 1
    readonly property alias column: column

    implicitHeight: column.implicitHeight
    implicitWidth: column.implicitWidth

    Column {
        id: column
        anchors.top: parent.top
        anchors.horizontalCenter: parent.horizontalCenter
        width: body.capped ? Math.min(body.maxContentWidth, body.width) : body.width
        spacing: body.spacing
    }
}

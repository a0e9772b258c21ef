import QtQuick
import Qirfa.Theme

// "خطأ في نص المصحف أو ضبطه؟ راسلنا", centred: the second part in the primary colour,
// underlined; a tap runs the action.
Item {
    id: link
    property var action: null
    property var clickAction: null

    implicitHeight: row.implicitHeight + 24

    Accessible.role: Accessible.Button
    Accessible.name: "خطأ في نص المصحف أو ضبطه؟ راسلنا"
    Accessible.onPressAction: link.run()

    function run() {
        if (link.clickAction)
            link.clickAction()
        if (link.action)
            link.action()
    }

    Row {
        id: row
        anchors.centerIn: parent
        Text {
            text: "خطأ في نص المصحف أو ضبطه؟ "
            font.pixelSize: Math.round(12.5)
            color: AppColors.textSecondary
        }
        Text {
            id: ask
            text: "راسلنا"
            font.pixelSize: Math.round(12.5)
            font.weight: 800
            color: AppColors.primary
            Rectangle {
                width: parent.width
                height: 1
                y: parent.baselineOffset + 2
                color: Qt.alpha(AppColors.primary, 0.5)
            }
        }
    }
    TapHandler {
        // The press is this link's alone: a handler of the card under the sheet would take
        // the same tap (its own report link lies there) and ask for the sheet again.
        gesturePolicy: TapHandler.ReleaseWithinBounds
        onTapped: link.run()
    }
}

import QtQuick
import Qirfa.Theme

// A tab without rows: "لا توجد نتائج مطابقة" for a query, else the tab's own text.
Item {
    id: empty
    property string text: ""
    Text {
        anchors.centerIn: parent
        width: parent.width - 48
        horizontalAlignment: Text.AlignHCenter
        wrapMode: Text.WordWrap
        text: empty.text
        textFormat: Text.PlainText
        font: AppTextStyles.fahrasTabLabel(color, 700, 17).font
        color: Qt.rgba(AppColors.textPrimary.r, AppColors.textPrimary.g, AppColors.textPrimary.b, 0.62)
    }
}

import QtQuick
import Qirfa.Theme
import Qirfa.Quran.ReadingStats

// The statistics screen alone in a window, shown in test mode with SQ_GALLERY=stats over the
// log SQ_GALLERY_STATS seeds.
Window {
    width: 480
    height: 900
    visible: true
    title: "إحصائيات القراءة"
    color: AppColors.background
    ReadingStatsScreen {
        anchors.fill: parent
    }
}

import QtQuick
import Qirfa.Theme
import Qirfa.Badges

// The badge of settings and tool rows: registers the application's announced features first,
// then shows a NewBadge in the accent colour.
NewBadge {
    id: tag
    property string feature
    readonly property bool registered: { NewBadges.registerAppFeatures(); return true }
    featureKey: registered ? feature : ""
    fillColor: AppColors.accent
    textColor: "white"
}

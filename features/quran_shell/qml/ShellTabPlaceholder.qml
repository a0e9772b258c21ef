import QtQuick
import Qirfa.Theme
import Qirfa.QuranShell

// A destination whose screen is still to come: its title on an empty page.
Rectangle {
    id: root

    property string title: ""
    property string viewKey: ""

    color: AppColors.background
    objectName: viewKey

    ShellLargeTitle {
        x: (root.width - width) / 2
        width: Math.min(root.width, ShellTabLayout.tabBodyWidth(root.width, root.height)) - 48
        title: root.title
    }
}

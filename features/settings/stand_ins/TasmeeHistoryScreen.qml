import QtQuick
import Qirfa.SettingsScreens

// Stand-in for the recitation-check history screen: a placeholder page with its title.
PlaceholderPage {
    objectName: "tasmee-history"
    title: "سجل التسميع"
}

import QtQuick

// The glass tab bar's guide layer, laid over the whole phone layout above its bar and its
// floating player. It fills the area it is given and draws nothing yet.
Item {
    objectName: "glass-tab-bar-guides"
}

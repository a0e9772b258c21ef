import QtQuick

// The ground of a floating panel (the composer's field, the offline banner, the blocked
// notice): the chrome's glass when it has one, else the surface at 78 % with a border ring.
Loader {
    id: glass
    property QtObject chrome: null
    property QtObject style: null
    property real radius: 22

    sourceComponent: chrome && chrome.glass ? chrome.glass : ownGlass
    onLoaded: if (item.radius !== undefined) item.radius = Qt.binding(() => glass.radius)

    Component {
        id: ownGlass
        Rectangle {
            radius: glass.radius
            color: Qt.rgba(glass.style.surface.r, glass.style.surface.g, glass.style.surface.b, 0.78)
            border.width: 1
            border.color: glass.style.border
        }
    }
}

import QtQuick

// The colours and the font the chat is drawn in; whoever opens the screen hands in its own.
// The defaults are the screen's own quiet palette. Two text styles derive from it: body (the
// text colour, line height 1.6, 15.5 by default) and small (the subtle colour, line height 1.4).
// The colour of content on the accent is `contentOnAccent`: a QML property cannot be named
// "on" and a capital, which reads as a signal handler.
QtObject {
    property color accent: "#2e6b5a"
    property color background: "#f6f4ee"
    property color surface: "#ffffff"
    property color text: "#1f2421"
    property color subtle: "#6a6f6b"
    property color border: "#dad6cb"
    property color contentOnAccent: "#ffffff"
    property string fontFamily: ""

    readonly property real bodySize: 15.5
    readonly property real bodyLineHeight: 1.6
    readonly property real smallLineHeight: 1.4
}

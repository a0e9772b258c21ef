import QtQuick

// The presentation hooks the application may give the chat, each optional; the screen's own
// default stands in for any left empty.
// - button: a Component with the properties glyph (SupportGlyph), tooltip, pressAction (a
//   function, or null for a button that does nothing) and prominent.
// - glass: a Component drawn behind a floating panel, with the property radius.
// - guardNativeView: unused here (no native views).
// - backButton: a Component of the toolbar's back control.
// - sheet: a function (context, component) opening the component's content in a sheet.
// - closeSheet: a function (item) closing the sheet the item stands in.
// - notice: a function (context, text) showing a short message.
QtObject {
    property Component button: null
    property Component glass: null
    property var guardNativeView: null
    property Component backButton: null
    property var sheet: null
    property var closeSheet: null
    property var notice: null
}

import QtQuick

// A labelled list of cited words: the label, " ﴿", the words joined by "، " and "﴾", laid out as
// a rule text.
RasmBookText {
    property string label: ""
    property var words: []
    text: label + " ﴿" + words.join("، ") + "﴾"
}

import QtQuick
import QtQuick.Controls
import Qirfa.Theme
import Qirfa.Khatma

// The plan screens alone in a window, shown in test mode with SQ_GALLERY=khatma: the plans
// screen over the seeded samples, or the new-plan form in the mode SQ_GALLERY_KHATMA names
// ("scope-<n>": the form with its scope picker open on the kind of chip n, 0 … 6).
Window {
    id: window
    width: 480
    height: 900
    visible: true
    title: "الختمة"
    color: AppColors.background

    readonly property string view: KhatmaGallery.view
    readonly property bool showsForm: view === "amount" || view === "days" || view === "special" || view === "long"
                                      || view.startsWith("scope-")
    readonly property bool showsDetail: view.startsWith("detail-")

    StackView {
        id: stack
        anchors.fill: parent
        initialItem: window.showsDetail ? detailComponent : window.showsForm ? formComponent : listComponent
    }
    Component {
        id: listComponent
        KhatmaScreen {}
    }
    Component {
        id: detailComponent
        KhatmaDetailScreen { planId: KhatmaGallery.detailPlanId }
    }
    Component {
        id: formComponent
        CreateKhatmaScreen {
            id: form
            nextNumber: 3
            property bool applied: false
            Connections {
                target: form.form
                // Once the mushaf is in, the mode the gallery asks for.
                function onChanged() {
                    if (!form.form.loaded || form.applied)
                        return
                    form.applied = true
                    if (window.view === "days") {
                        form.form.howMuch = 1
                        form.form.stepDays(10)
                    } else if (window.view === "special") {
                        form.form.howMuch = 2
                    } else if (window.view === "long") {
                        form.form.setUnit(0)
                    } else if (window.view.startsWith("scope-")) {
                        if (form.openScopePicker())
                            form.picker.chooseKind(parseInt(window.view.substring(6)))
                    }
                }
            }
        }
    }
}

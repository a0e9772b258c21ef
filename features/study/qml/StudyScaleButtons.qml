import QtQuick
import Qirfa.Study

// The two text-size buttons of the study readers, "تصغير الخط" and "تكبير الخط", over the
// shared study-text scale as the screen follows it.
Row {
    id: buttons
    required property StudyScreenScale screenScale
    spacing: 6

    StudyTopBarButton {
        objectName: "studyScaleShrink"
        glyph: 0xF068
        label: "تصغير الخط"
        active: buttons.screenScale.canShrink
        onTapped: buttons.screenScale.step(-1)
    }
    StudyTopBarButton {
        objectName: "studyScaleGrow"
        glyph: 0x002B
        label: "تكبير الخط"
        active: buttons.screenScale.canGrow
        onTapped: buttons.screenScale.step(1)
    }
}

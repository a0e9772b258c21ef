import QtQuick
import Qirfa.Theme
import Qirfa.Kit
import Qirfa.Study

// "عن السورة" full screen: the top bar (text size, copy, share, each named to accessibility)
// over the surah information view, at most 720 wide and centred. Opening an ayah from a
// range chip closes the screen first, then opens it (the given action, else the reader).
// The action is `openAyahAction`, a name without the "on" of a handler, so that a push by
// name can hand it over.
Rectangle {
    id: screen
    // {surah, name, ayahCount, info}, as SurahInfoView takes it.
    property var facts: ({})
    // function (surah, ayah); none: the reader moves to the ayah.
    property var openAyahAction: null
    readonly property alias view: view
    readonly property alias textScale: studyScale

    objectName: "SurahInfoScreen"
    color: AppColors.background
    LayoutMirroring.enabled: true
    LayoutMirroring.childrenInherit: true

    StudyScreenScale { id: studyScale }
    StudyTextActions {
        id: actions
        onToast: (text, icon) => AppToast.show(screen, text, { icon: 0xF0C5, iconRegular: true })
    }

    function openAyah(surah, ayah) {
        const open = screen.openAyahAction
        const model = view.viewModel
        Kit.maybePop(screen)
        if (typeof open === "function")
            open(surah, ayah)
        else
            model.openInReader(surah, ayah)
    }

    StudyReaderTopBar {
        id: bar
        anchors.top: parent.top
        anchors.topMargin: 6
        width: parent.width
        screenScale: studyScale
        glyph: 0xF05A
        title: "عن السورة"
        labelActions: true
        shareActive: !actions.sharing
        onCopyRequested: actions.copy(view.viewModel.plainText)
        onShareRequested: actions.share(view.viewModel.plainText, "عن سورة " + view.viewModel.name, screen)
    }

    SafeAreaEdgeFades {
        anchors.top: bar.bottom
        anchors.bottom: parent.bottom
        anchors.horizontalCenter: parent.horizontalCenter
        width: Math.min(parent.width, 720)
        extent: 22
        fadeColor: AppColors.background
        SurahInfoView {
            id: view
            anchors.fill: parent
            facts: screen.facts
            textColor: AppColors.textPrimary
            mutedColor: AppColors.textSecondary
            textScale: studyScale.current
            fullScreen: true
            onOpenAyah: (surah, ayah) => screen.openAyah(surah, ayah)
        }
    }
}

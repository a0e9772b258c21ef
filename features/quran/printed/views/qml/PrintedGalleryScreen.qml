import QtQuick
import Qirfa.Theme
import Qirfa.Quran.Printed

// Every printed view over the sample assets: short and long ayahs at two sizes, a word range
// with its roundel, hidden, coloured and outlined words, two rows at most, an ayah over two
// pages, single words with and without their leading waw, the typed fallback of an ayah made
// unprintable, and the word strip of a selected ayah.
Item {
    id: screen
    property bool boxesOnly: false
    readonly property color ink: AppColors.textPrimary
    readonly property bool dark: AppColors.isDark
    property var strip: ({})
    property int splitAyah: 0


    // The strip needs the ayah's page words, kept once its printed ayah has loaded.
    Timer {
        interval: 100
        repeat: true
        running: screen.strip.wordIndex === undefined
        onTriggered: screen.strip = PrintedGallery.stripOf(2, 255)
    }

    Timer {
        interval: 100
        repeat: true
        running: screen.splitAyah === 0
        onTriggered: screen.splitAyah = PrintedGallery.firstSplitAyah(2)
    }

    component Caption: Text {
        width: parent ? parent.width : 0
        horizontalAlignment: Text.AlignRight
        color: AppColors.textSecondary
        font.pixelSize: 13
        font.bold: true
    }

    Flickable {
        anchors.fill: parent
        anchors.margins: 24
        contentHeight: column.height
        clip: true

        Column {
            id: column
            width: parent.width
            spacing: 14

            Caption { text: "آية قصيرة 112:1 بحجم 30 و60" }
            PrintedAyah {
                width: column.width; surah: 112; ayah: 1; size: 30; color: screen.ink; dark: screen.dark
                roundel: true; fallbackText: "قل هو الله أحد"
                boxFrameColor: screen.boxesOnly ? AppColors.border : "transparent"
            }
            PrintedAyah {
                width: column.width; surah: 112; ayah: 1; size: 60; color: screen.ink; dark: screen.dark
                roundel: true; fallbackText: "قل هو الله أحد"
                boxFrameColor: screen.boxesOnly ? AppColors.border : "transparent"
            }

            Caption { text: "آية طويلة 2:255 بحجم 30، ثم 2:281 في صفين على الأكثر" }
            PrintedAyah {
                width: column.width; surah: 2; ayah: 255; size: 30; color: screen.ink; dark: screen.dark
                roundel: true; fallbackText: "آية الكرسي"
                boxFrameColor: screen.boxesOnly ? AppColors.border : "transparent"
            }
            PrintedAyah {
                width: column.width; surah: 2; ayah: 281; size: 30; color: screen.ink; dark: screen.dark
                maxRows: 2; fallbackText: "آية الدين"
                boxFrameColor: screen.boxesOnly ? AppColors.border : "transparent"
            }
            Caption { text: "آية طويلة 2:255 بحجم 60، الكلمات 3 إلى 5 مع الرقم" }
            PrintedAyah {
                width: column.width; surah: 2; ayah: 255; size: 60; color: screen.ink; dark: screen.dark
                fromWord: 3; toWord: 5; roundel: true; alignment: 1; fallbackText: "آية الكرسي"
                boxFrameColor: screen.boxesOnly ? AppColors.border : "transparent"
            }

            Caption { text: "كلمات مخفية (2) وملونة (4) ومحاطة (5) 2:2" }
            PrintedAyah {
                width: column.width; surah: 2; ayah: 2; size: 48; color: screen.ink; dark: screen.dark
                roundel: true; fallbackText: "ذلك الكتاب لا ريب فيه"
                hidden: function(n) { return n === 2 }
                wordColor: function(n) { return n === 4 ? "#d8b850" : null }
                outlineColor: function(n) { return n === 5 ? AppColors.accent : null }
                boxFrameColor: screen.boxesOnly ? AppColors.border : "transparent"
            }

            Caption { text: "آية على صفحتين 2:" + screen.splitAyah }
            PrintedAyah {
                visible: screen.splitAyah > 0
                width: column.width; surah: 2; ayah: Math.max(1, screen.splitAyah); size: 36; color: screen.ink; dark: screen.dark
                roundel: true; fallbackText: "آية على صفحتين"
                boxFrameColor: screen.boxesOnly ? AppColors.border : "transparent"
            }

            Caption { text: "كلمات مفردة: 2:2 الكلمة 4 بواوها وبلا واو، و2:2 الكلمة 1" }
            Row {
                layoutDirection: Qt.RightToLeft
                width: column.width
                spacing: 24
                PrintedWord { surah: 2; ayah: 2; word: 4; size: 60; color: screen.ink; fallbackText: "ويقيمون" }
                PrintedWord { surah: 2; ayah: 2; word: 4; size: 60; color: screen.ink; dropWaw: true; fallbackText: "يقيمون" }
                PrintedWord { surah: 2; ayah: 2; word: 1; size: 60; color: screen.ink; fallbackText: "الذين" }
            }

            Caption { text: "بديل مكتوب لآية جعلها الاختبار غير قابلة للطباعة 1:1" }
            PrintedAyah {
                width: column.width; surah: 1; ayah: 1; size: 30; color: screen.ink; dark: screen.dark
                fallbackText: "بِسْمِ اللَّهِ الرَّحْمَٰنِ الرَّحِيمِ"
            }

            Caption { text: "شريط الكلمات 2:255، الكلمتان 3 و4 مختارتان" }
            MushafAyahLine {
                width: Math.min(column.width, 640)
                anchors.right: parent.right
                wordIndex: screen.strip.wordIndex !== undefined ? screen.strip.wordIndex : null
                words: screen.strip.words || []
                selected: screen.strip.selected || []
                wordCount: screen.strip.wordCount || 0
                title: "البقرة ٢٥٥"
                semanticsLabel: "كلمات الآية"
                accent: AppColors.accent
                dark: screen.dark
                listenOffered: true
                studyOffered: true
            }
        }
    }
}

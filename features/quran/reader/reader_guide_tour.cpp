/*
 * Builds the reader's tour as one flat list of steps, worded and filtered by device, scrolling
 * mode, tray mode and the features available. Each call makes a new list and keeps nothing. Steps
 * refer to screen parts, to actions before and after them and to state by string keys, so a key
 * changed here must change wherever it is handled. The order carries meaning: several steps set no
 * action of their own and count on an earlier step having opened the tray or having hidden or
 * shown the bars.
 */
#include "features/quran/reader/reader_guide_tour.h"

namespace sq {

namespace {

using G = GuideGesture;

// The code point passes through unchanged; the false flag is the whole difference from regular(),
// so a glyph moved from one helper to the other keeps its number.
GuideGlyph solid(int cp)
{
    return {cp, false};
}
GuideGlyph regular(int cp)
{
    return {cp, true};
}

// Fills the five fields that steps have in common. Shape, spread, hints, state key, live and the
// before and after actions keep the defaults of GuideStep until the caller sets them on the
// returned step. An empty target, passed as {}, is for cards that name no part of the screen: the
// opening, the keyboard card and the closing.
GuideStep make(const QString& target, const QString& title, const QString& body, GuideGlyph icon, GuideGesture gesture)
{
    GuideStep s;
    s.target = target;
    s.title = title;
    s.body = body;
    s.icon = icon;
    s.gesture = gesture;
    return s;
}

} // namespace

// With auto-scroll available the list has 26 steps on touch and 24 on a desktop; without it, one
// fewer each. The numbers in the section comments run across both devices, so 22 to 24 and 26
// appear on touch only, 25 and 27 on a desktop only.
GuideTour readerGuideTour(bool autoScrollAvailable, bool continuousScroll, bool desktop, bool searchPull,
                          ReaderTrayMode trayMode)
{
    const bool mouse = desktop;
    const bool touch = !desktop;
    // A verb stem that later texts are glued to. Steps 13 and 14 append a text that begins with
    // the object pronoun ه, without a space, while step 17 appends one that begins with a space. A
    // replacement verb has to read correctly in both positions.
    const QString verb = mouse ? QStringLiteral("انقر") : QStringLiteral("المس");
    // For steps where a plain press is the whole gesture. Steps whose touch gesture has a
    // different mouse counterpart, such as a long press against a right click, choose their own
    // pair.
    const G tapOrClick = mouse ? G::Click : G::Tap;
    QList<GuideStep> steps;

    // 1. Opening card.
    steps << make({}, QStringLiteral("جولة في المصحف"),
                  QStringLiteral("جولة قصيرة تعرّفك بما يفعله كل جزء من القارئ. تخطَّها إن شئت، وتجدها في الإعدادات متى أردتها."),
                  solid(0xF687), G::None);

    // 2. Turning pages.
    {
        QString body;
        // Four wordings, one for each pair of device and scrolling mode. The directions follow a
        // book that runs from right to left: a swipe to the right, or the left arrow key, goes to
        // the next page.
        if (touch)
            body = continuousScroll ? QStringLiteral("الصفحات متصلة: اسحب للأعلى لتتابع القراءة، وللأسفل لتعود.")
                                    : QStringLiteral("اسحب الصفحة نحو اليمين لتنتقل إلى التالية، ونحو اليسار لتعود، كما تقلب المصحف بيدك.");
        else
            body = continuousScroll ? QStringLiteral("بعجلة الفأرة أو بإصبعين على لوحة اللمس، والسهمان ← و→ ينقلانك صفحة كاملة.")
                                    : QStringLiteral("السهم ← للتالية و→ للسابقة، أو عجلة الفأرة، أو إصبعان على لوحة اللمس.");
        // The gesture has to agree with the text chosen above: an upward drag for continuous
        // pages, a forward swipe for single ones. A desktop gets none, because its text offers
        // keys, wheel and touchpad rather than one pointer movement.
        GuideStep s = make(QStringLiteral("reader.page"),
                           continuousScroll ? QStringLiteral("مرّر الصفحات") : QStringLiteral("اقلب الصفحات"), body,
                           solid(0xF518), touch ? (continuousScroll ? G::DragUp : G::SwipeForward) : G::None);
        s.spread = -24;
        // Asks for hidden bars ahead of this step. Step 3 also gains from it: its text promises
        // that a press makes the bars appear, and it sets no action of its own.
        s.before = QStringLiteral("reader.bars.hide");
        if (touch && !continuousScroll)
            s.stateKey = QStringLiteral("reader.state");
        steps << s;
    }

    // 3. Showing the bars.
    {
        // Title and body both change with the device, since the bars differ too: the touch text
        // names a recitation bar at the bottom, the mouse text a page bar.
        GuideStep s = make(QStringLiteral("reader.page"),
                           touch ? QStringLiteral("لمسة تُظهر الأشرطة") : QStringLiteral("نقرة تُظهر الأشرطة"),
                           touch ? QStringLiteral("المس الصفحة مرة ليظهر شريط البحث في الأعلى وشريط التلاوة في الأسفل، ومرة أخرى ليختفيا.")
                                 : QStringLiteral("انقر على الصفحة مرة ليظهر شريط البحث وشريط الصفحات، ومرة أخرى ليختفيا."),
                           regular(0xF25A), tapOrClick);
        s.spread = -24;
        s.hintAt = QPointF(0, -0.2);
        steps << s;
    }

    // 4. Zoom.
    {
        GuideStep s = make(
            QStringLiteral("reader.page"), QStringLiteral("كبّر الصفحة"),
            touch ? QStringLiteral("باعد بين إصبعين على الصفحة، في أي اتجاه، لتكبيرها، ثم حرّكها بإصبع. وقرّب الإصبعين، أو انقر نقرتين، لتعود إلى حجمها. ولترى الصفحة كاملة كما طُبعت بإطارها وحاشيتها شغّل إعداد «الصفحة كاملة بإطارها».")
                  : QStringLiteral("Ctrl مع عجلة الفأرة، أو قرص الإصبعين على لوحة اللمس، أو زرّا − و+ في الشريط السفلي. ونقرتان على الصفحة تعيدانها إلى حجمها. وزرّ − والصفحة بحجمها يُظهرها كاملة كما طُبعت بإطارها وحاشيتها، ويُبقيها كذلك إعداد «الصفحة كاملة بإطارها»."),
            solid(0xF00E), touch ? G::Pinch : G::None);
        s.spread = -24;
        // A reader who tries the zoom here would otherwise carry the enlarged page into the next
        // steps, which point at the same page or at an ayah on it.
        s.after = QStringLiteral("reader.zoom.reset");
        s.hintAt = QPointF(0, -0.15);
        s.stateKey = QStringLiteral("reader.state");
        steps << s;
    }

    // 5. Auto-scroll.
    if (autoScrollAvailable) {
        QString body;
        // Paged reading is tested first and has one text for both devices, because there the
        // double press also turns the pages continuous. Only continuous reading splits by device:
        // touch finds the button in the bottom bar, a desktop in the side bar, or in the bottom
        // bar when the side bar is folded.
        if (!continuousScroll)
            body = QStringLiteral("انقر على الصفحة نقرتين لتصير الصفحات متصلة ويبدأ التمرير التلقائي، ونقرتين ليقف.");
        else if (touch)
            body = QStringLiteral("انقر على الصفحة نقرتين ليبدأ التمرير التلقائي، ونقرتين ليقف. وفي الشريط السفلي زرّه وسرعته.");
        else
            body = QStringLiteral("انقر على الصفحة نقرتين ليبدأ التمرير التلقائي، ونقرتين ليقف. وزرّه وسرعته في الشريط الجانبي، أو في الشريط السفلي إن طويته.");
        // The double tap is used for mouse and touch alike, as the title and the texts speak of
        // two presses on either device.
        GuideStep s = make(QStringLiteral("reader.page"), QStringLiteral("نقرتان للتمرير التلقائي"), body, solid(0xF04B),
                           G::DoubleTap);
        s.spread = -24;
        // The step invites the reader to start the scrolling, so it is stopped on the way out; a
        // moving page would carry off the ayah that the next step points at.
        s.after = QStringLiteral("reader.autoScroll.stop");
        s.hintAt = QPointF(0, -0.2);
        s.stateKey = QStringLiteral("reader.state");
        steps << s;
    }

    // 6. One ayah.
    {
        // The title alone tells the gesture, so the body can be shared. It describes what opens,
        // which is the same on both devices.
        GuideStep s = make(QStringLiteral("reader.ayah"),
                           touch ? QStringLiteral("اضغط مطوّلًا على أي آية") : QStringLiteral("انقر بالزر الأيمن على أي آية"),
                           QStringLiteral("يفتح درجها: التفسير والإعراب والترجمة وأسباب النزول والاستماع، دون أن تغادر الصفحة."),
                           regular(0xF25A), touch ? G::LongPress : G::RightClick);
        s.spread = 0;
        // A tray left open could cover the ayah that has to be pressed, so it is closed first.
        s.before = QStringLiteral("reader.closeTray");
        s.hintAt = QPointF(0.55, 0);
        s.stateKey = QStringLiteral("reader.state");
        steps << s;
    }

    // 7. The ayah's cards.
    {
        QString body;
        // The tray mode changes the body only; target, icon and gesture stay as they are. Compact
        // speaks of eight tools and a button that opens the rest in place, the other mode of rows
        // that open their cards. Callers that leave the mode out get the Compact text.
        if (trayMode == ReaderTrayMode::Compact)
            body = touch ? QStringLiteral("في «دراسة الآية» ثماني أدوات: المس أداة لتفتح بطاقتها، واسحب يمينًا ويسارًا بين البطاقات. و«كل أدوات دراسة الآية» يفتح بقيتها في مكانها. وفي بطاقات النصوص زرّ لحجم الخط.")
                         : QStringLiteral("في «دراسة الآية» ثماني أدوات: انقر أداة لتفتح بطاقتها. و«كل أدوات دراسة الآية» يفتح بقيتها في مكانها. والسهمان ← و→ ينقلانك إلى الآية التالية والسابقة على البطاقة نفسها.");
        else
            body = touch ? QStringLiteral("المس سطرًا لتفتح بطاقته، أو اسحب يمينًا ويسارًا بين البطاقات: التفسير والإعراب والترجمة والمتشابهات ومعاني الكلمات والقراءات وغيرها. وفي بطاقات النصوص زرّا − و+ لحجم الخط.")
                         : QStringLiteral("انقر سطرًا لتفتح بطاقته: التفسير والإعراب والترجمة والمتشابهات ومعاني الكلمات والقراءات وغيرها. والسهمان ← و→ ينقلانك إلى الآية التالية والسابقة على البطاقة نفسها.");
        GuideStep s = make(QStringLiteral("tray.cards"), QStringLiteral("بطاقات الآية"), body, solid(0xF5FD),
                           touch ? G::SwipeSideways : G::Click);
        // Steps 7 to 10 point at parts of the tray, so one has to be open. Steps 8 and 9 set no
        // action and rely on this one; step 10 asks for the tray again and closes it afterwards. A
        // step placed among them must leave the tray open.
        s.before = QStringLiteral("reader.openSampleTray");
        s.stateKey = QStringLiteral("tray.card");
        steps << s;
    }

    // 8. Colouring the ayah.
    {
        GuideStep s = make(QStringLiteral("tray.highlighter"), QStringLiteral("لوّن الآية"),
                           touch ? QStringLiteral("ضغطة مطوّلة على قلم التظليل تُظهر الألوان، ولمسة تفتح اللون والملاحظة. وتجد كل ما لوّنته في قسم المحفوظات.")
                                 : QStringLiteral("مرّر المؤشر فوق قلم التظليل لتظهر الألوان، وانقره للون والملاحظة. وتجد كل ما لوّنته في قسم المحفوظات."),
                           solid(0xF591), touch ? G::LongPress : G::Click);
        // The circle is set on steps that point at a single button, as here, and on the recite,
        // bookmark, menu, index, listen and settings steps. Wider targets such as the cards, the
        // search and the slider keep the default shape.
        s.shape = GuideShape::Circle;
        // Only this step and the surah header step switch live off; the others keep the default of
        // GuideStep.
        s.live = false;
        steps << s;
    }

    // 9. Reciting from memory.
    {
        GuideStep s = make(QStringLiteral("tray.recite"), QStringLiteral("سمّع حفظك"),
                           QStringLiteral("يبدأ الاستماع من هذه الآية فاتلُ من حفظك، ويتابعك حتى تضغط الميكروفون، وتُعلَّم الكلمات التي تحتاج المراجعة. وفي أول مرة يُنزَّل نموذج الاستماع إلى جهازك."),
                           solid(0xF130), tapOrClick);
        s.shape = GuideShape::Circle;
        steps << s;
    }

    // 10. Quick buttons.
    {
        GuideStep s = make(QStringLiteral("tray.rail"), QStringLiteral("الأزرار السريعة"),
                           QStringLiteral("تشغيل التلاوة من هذه الآية، ومشاركتها نصًّا أو صورة، ونسخها، وتفسيرها، وحفظ صفحتها في المحفوظات."),
                           solid(0xF0E7), G::None);
        s.before = QStringLiteral("reader.openSampleTray");
        // Ends the run of tray steps, so the page is uncovered again for the steps on ayahs and
        // the surah header.
        s.after = QStringLiteral("reader.closeTray");
        steps << s;
    }

    // 11. Several ayahs.
    {
        // Both devices use the same hold and drag; only the wording differs. The texts limit the
        // drag to one surah on one page and send longer passages to the command in the ayah's
        // tray.
        GuideStep s = make(QStringLiteral("reader.ayahs"), QStringLiteral("عدة آيات معًا"),
                           touch ? QStringLiteral("اضغط مطوّلًا على آية، ثم اسحب دون أن ترفع إصبعك إلى آية أخرى من السورة نفسها في الصفحة: يُحدَّد ما بينهما، فانسخه أو شاركه نصًّا أو صورة. ولمقطع يتجاوز الصفحة: «تحديد عدة آيات» في درج الآية.")
                                 : QStringLiteral("اضغط على آية بالفأرة نصف ثانية دون تحريك، ثم اسحب إلى آية أخرى من السورة نفسها في الصفحة: يُحدَّد ما بينهما، فانسخه أو شاركه نصًّا أو صورة. ولمقطع يتجاوز الصفحة: «تحديد عدة آيات» في درج الآية."),
                           solid(0xF07D), G::HoldDrag);
        s.spread = 0;
        s.before = QStringLiteral("reader.closeTray");
        // Trying the gesture leaves a range of ayahs selected; clearing it keeps the selection out
        // of the steps that follow.
        s.after = QStringLiteral("reader.clearPassage");
        s.hintAt = QPointF(0.86, -0.72);
        // The only step with a second hint point, because a drag needs a start and an end. The two
        // mirror each other through the origin, from (0.86, -0.72) to (-0.86, 0.72), so moving one
        // means moving the other.
        s.hintTo = QPointF(-0.86, 0.72);
        s.stateKey = QStringLiteral("reader.state");
        steps << s;
    }

    // 12. Surah header.
    {
        GuideStep s = make(QStringLiteral("reader.surahHeader"), QStringLiteral("رأس السورة"),
                           touch ? QStringLiteral("اضغط مطوّلًا على اسم السورة لبطاقتها: تشغيلها كاملة، وتسميعها، وتفسيرها، وتصديرها PDF أو صورًا.")
                                 : QStringLiteral("انقر بالزر الأيمن على اسم السورة لبطاقتها: تشغيلها كاملة، وتسميعها، وتفسيرها، وتصديرها PDF أو صورًا."),
                           solid(0xF5DA), touch ? G::LongPress : G::RightClick);
        s.spread = 2;
        s.before = QStringLiteral("reader.bars.hide");
        s.live = false;
        steps << s;
    }

    // 13. Surah chip.
    {
        GuideStep s = make(QStringLiteral("reader.surahChip"), QStringLiteral("اسم السورة"),
                           verb + QStringLiteral("ه لتفتح الفهرس على السور، وتنتقل إلى أي سورة."), solid(0xF03A), tapOrClick);
        // Steps 14 to 16 set no action and come after this one with the bars still hidden. Step 17
        // asks for it again, so the page plate does not depend on what came between.
        s.before = QStringLiteral("reader.bars.hide");
        steps << s;
    }

    // 14. Juz chip.
    steps << make(QStringLiteral("reader.juzChip"), QStringLiteral("الجزء"),
                  verb + QStringLiteral("ه لتفتح الفهرس على الأجزاء، ومنه الأحزاب والأثمان."), solid(0xF5FD), tapOrClick);

    // 15. Bookmark.
    {
        // The text describes a short and a long press, but the gesture stands for the short one,
        // which saves the page.
        GuideStep s = make(QStringLiteral("reader.bookmark"), QStringLiteral("علّم الصفحة"),
                           touch ? QStringLiteral("لمسة تحفظ الصفحة لتعود إليها، وضغطة مطوّلة تفتح الصفحات المحفوظة.")
                                 : QStringLiteral("نقرة تحفظ الصفحة لتعود إليها، والضغط عليها مطوّلًا يفتح الصفحات المحفوظة."),
                           regular(0xF02E), tapOrClick);
        s.shape = GuideShape::Circle;
        steps << s;
    }

    // 16. Next prayer.
    steps << make(QStringLiteral("reader.prayerPill"), QStringLiteral("الصلاة القادمة"),
                  QStringLiteral("موعد الصلاة القادمة في أعلى الصفحة وأنت تقرأ، فلا تحتاج أن تغادرها."), regular(0xF017),
                  G::None);

    // 17. Page plate.
    {
        // One plate with two press areas: the page number opens the index on the eighths, the hizb
        // opens it on the hizbs. The step names both in one text.
        GuideStep s = make(QStringLiteral("reader.pagePlate"), QStringLiteral("رقم الصفحة والحزب"),
                           verb + QStringLiteral(" رقم الصفحة لتفتح الفهرس على الأثمان، أو الحزب لتفتحه على الأحزاب."),
                           solid(0x23), tapOrClick);
        s.before = QStringLiteral("reader.bars.hide");
        steps << s;
    }

    // 18. Search.
    {
        QString body = mouse ? QStringLiteral("اكتب كلمة من الآية، أو انقر الميكروفون واتلُ الآية فتظهر أقرب الآيات إليها. واختصاره Ctrl F.")
                             : QStringLiteral("اكتب كلمة من الآية، أو المس الميكروفون واتلُ الآية فتظهر أقرب الآيات إليها.");
        // The pull-down sentence is added to the touch text only, so searchPull has no effect on a
        // desktop, where the text already ends with the keyboard shortcut.
        if (touch && searchPull)
            body += QStringLiteral(" أو اسحب من أعلى الصفحة إلى الأسفل لتفتح البحث.");
        GuideStep s = make(QStringLiteral("reader.search"), QStringLiteral("ابحث في القرآن"), body, solid(0xF002), tapOrClick);
        // Undoes the hiding asked for by step 17, since the search bar is one of the bars. No
        // later step sets a before action, so the rest of the tour runs with the bars as this step
        // leaves them.
        s.before = QStringLiteral("reader.bars.show");
        s.hintAt = QPointF(0.82, 0);
        steps << s;
    }

    // 19. Menu.
    {
        GuideStep s = make(QStringLiteral("reader.menu"), QStringLiteral("القائمة"),
                           QStringLiteral("التسميع وسجلّه، والمحفوظات والملاحظات، وختمتك وإحصاءات قراءتك، وكتب التفسير والإعراب والمعاني، والتلاوة والتنزيلات."),
                           solid(0xF141), tapOrClick);
        s.shape = GuideShape::Circle;
        steps << s;
    }

    // 20. Index.
    {
        // The first literal ends in the one-letter preposition ب, which Arabic writes joined to
        // the next word, so the device's noun must follow it without a space.
        GuideStep s = make(QStringLiteral("reader.index"), QStringLiteral("الفهرس"),
                           QStringLiteral("السور والأجزاء والأحزاب والأثمان، والانتقال إلى أيّها ب") +
                               (touch ? QStringLiteral("لمسة") : QStringLiteral("نقرة")) + QStringLiteral("."),
                           solid(0xF518), tapOrClick);
        s.shape = GuideShape::Circle;
        steps << s;
    }

    // 21. Page slider.
    {
        GuideStep s = make(QStringLiteral("reader.slider"), QStringLiteral("انتقل بسرعة"),
                           QStringLiteral("اسحب شريط الصفحة لتتنقّل بين الصفحات: تظهر مسطرة الصفحات وفوقها الصفحة صغيرة، وحين تفلته تنتقل إليها. والعلامات الملوّنة بدايات السور، والأطول بدايات الأجزاء والأحزاب."),
                           solid(0xF07E), touch ? G::SwipeSideways : G::Click);
        s.stateKey = QStringLiteral("reader.state");
        steps << s;
    }

    // Touch gets three steps here and a desktop one. Listening comes ahead of the player because,
    // by its own text, the press it teaches brings up the player that the next step points at.
    if (touch) {
        // 22. Listening.
        GuideStep listen = make(QStringLiteral("reader.listen"), QStringLiteral("استمع إلى التلاوة"),
                                QStringLiteral("المس السمّاعة ليظهر مشغّل التلاوة، ثم زر التشغيل. ومن زر السمّاعة في طرف المشغّل تختار القارئ وسرعة التلاوة. ومع قارئ يدعم التحديد آية بآية تجد هناك «كرر الصفحة» لتكرار آيات الصفحة المفتوحة. و«وضع التلقين» يتلو الآية ثم يتوقف لتعيدها بعده، ثم ينتقل إلى التي بعدها."),
                                regular(0xF025), G::Tap);
        listen.shape = GuideShape::Circle;
        steps << listen;
        // 23. The player.
        GuideStep player = make(QStringLiteral("reader.player"), QStringLiteral("التلاوة"),
                                QStringLiteral("أثناء التلاوة اسحب المشغّل للأعلى لأزرار التنقّل وتكرار الآية. مع قارئ يدعم التحديد آية بآية ينقلك ⏮ و⏭ آيةً آية، والضغط المطوّل عليهما يرجع أو يتقدّم ١٠ ثوانٍ. ومن زر السمّاعة في طرفه تختار القارئ وسرعة التلاوة، ومع قارئ يدعم التحديد آية بآية تجد هناك «كرر الصفحة» لتكرار آيات الصفحة المفتوحة. و«وضع التلقين» يتلو الآية ثم يتوقف لتعيدها بعده، ثم ينتقل إلى التي بعدها."),
                                regular(0xF025), G::DragUp);
        player.stateKey = QStringLiteral("reader.state");
        steps << player;
        // 24. Reading settings.
        GuideStep settings = make(QStringLiteral("reader.settings"), QStringLiteral("إعدادات القراءة"),
                                  QStringLiteral("مظهر الصفحة وألوانها، والتمرير المستمر، وإبقاء الشاشة مضاءة، وتكرار الآية وسرعة التلاوة."),
                                  solid(0xF013), G::Tap);
        settings.shape = GuideShape::Circle;
        steps << settings;
    } else {
        // 25. Zoom buttons.
        steps << make(QStringLiteral("reader.zoom"), QStringLiteral("التكبير"),
                      QStringLiteral("− و+ يصغّران الصفحة ويكبّرانها، والنسبة بينهما تعيدها إلى حجمها. واختصاراتها Ctrl- وCtrl= وCtrl0."),
                      solid(0xF00E), G::Click);
    }

    // Again one card per device: touch ends on the application's tabs, a desktop on a card of
    // shortcuts that has no target.
    if (touch) {
        // 26. Application sections.
        steps << make(QStringLiteral("shell.tabs"), QStringLiteral("أقسام التطبيق"),
                      QStringLiteral("أدوات الدراسة، والقراء، والمحفوظات، والإعدادات."), solid(0xF009), G::Tap);
    } else {
        // 27. Keyboard.
        steps << make({}, QStringLiteral("من لوحة المفاتيح"),
                      QStringLiteral("Ctrl F للبحث، وCtrl1 إلى Ctrl5 للأقسام، والمسافة للصفحة التالية. وEsc يغلق الدرج، ثم المقطع المحدد، ثم البحث."),
                      regular(0xF11C), G::None);
    }

    // 28. Closing card.
    steps << make({}, QStringLiteral("هذا كل شيء"),
                  QStringLiteral("تجد هذه الجولة في الإعدادات متى أردت إعادتها. قراءة مباركة."), regular(0xF058), G::None);

    // The tour's id is the same word that ReaderGuideStart compares the guide request with.
    return GuideTour{QStringLiteral("reader"), 1, steps};
}

} // namespace sq

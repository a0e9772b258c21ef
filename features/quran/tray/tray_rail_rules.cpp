/*
 * Turns plain values into what the rail and its menus show: slots, rail shape, paging effect, menu
 * entries and the menu's box. Nothing is kept between calls, so a caller has to ask again when an
 * input such as the bookmark or the playback changes. Slots and entries carry an enum for their
 * action, and running it is left to the caller. Menu names tie the parts together: railMenuName()
 * feeds the key functions, and railMenuNamed() turns a name back into its menu.
 */
#include "features/quran/tray/tray_rail_rules.h"

#include "core/numerals/numerals.h"
#include "data/quran_notes/ayah_mark.h"
#include "features/quran/tray/ayah_tray_layout.h"

#include <QtCore/QRegularExpression>

#include <algorithm>
#include <cmath>

namespace sq {

double trayRailButtonDiameter(double overlayWidth)
{
    if (overlayWidth < 360)
        return 44;
    if (overlayWidth < 390)
        return 46;
    return 48;
}

double trayRailPadding(double railHeight, double diameter)
{
    // A rail 60 high with a 44 button gets (60 - 44) / 2 = 8; one 50 high would get 3 and is
    // raised to 4.
    return std::clamp((railHeight - diameter) / 2, 4.0, 12.0);
}

double trayRailGlyphSize(TrayGlyph glyph)
{
    return trayGlyphIsSmallerPlay(glyph) ? 20 : 23;
}

TrayRailSlot trayRailPlaySlot(const std::optional<TrayPlayback>& state, int surah, int ayah, bool hasPlayFromWord)
{
    TrayRailSlot slot;
    slot.style = TrayRailStyle::Filled;
    slot.guideTarget = QStringLiteral("tray.play");
    // Playback of another ayah counts as no playback here: its pause or loading state must not
    // show on this ayah's button, so the slot falls to the last branch and offers a fresh start.
    const bool thisAyah = state && state->surah == surah && state->ayah == ayah;
    const QuranPlaybackStatus status = state ? state->status : QuranPlaybackStatus::idle;
    if (thisAyah && (status == QuranPlaybackStatus::loading || status == QuranPlaybackStatus::buffering)) {
        slot.label = QStringLiteral("جارٍ التحميل");
        slot.busy = true;
        // No tap while loading, so a second press cannot start or pause anything. The glyph stays
        // at the struct's default, Play, and busy tells the view to show the wait.
        slot.tap = TrayRailTap::None;
    } else if (thisAyah && status == QuranPlaybackStatus::playing) {
        slot.glyph = TrayGlyph::Pause;
        slot.label = QStringLiteral("إيقاف مؤقت");
        slot.tap = TrayRailTap::TogglePause;
    } else if (thisAyah && status == QuranPlaybackStatus::paused) {
        slot.label = QStringLiteral("متابعة التلاوة");
        slot.tap = TrayRailTap::TogglePauseUnlessHeld;
        // Paused and not-playing slots can be held to open the play menu, but just when the host
        // can play from the word; without that the menu would have a single entry.
        slot.holdable = hasPlayFromWord;
    } else {
        slot.label = QStringLiteral("تشغيل من هذه الآية");
        slot.tap = TrayRailTap::RailPlay;
        slot.holdable = hasPlayFromWord;
    }
    return slot;
}

namespace {

TrayRailSlot railSlotOf(TrayGlyph glyph, const QString& label, TrayRailStyle style, TrayRailTap tap,
                        const QString& target = {})
{
    TrayRailSlot slot;
    slot.glyph = glyph;
    slot.label = label;
    slot.style = style;
    slot.tap = tap;
    slot.guideTarget = target;
    return slot;
}

} // namespace

QList<TrayRailSlot> trayRailTodaySlots(bool bookmarked)
{
    QList<TrayRailSlot> railSlots;
    railSlots.append(railSlotOf(TrayGlyph::Share, QStringLiteral("مشاركة"), TrayRailStyle::Accent, TrayRailTap::Share));
    railSlots.append(railSlotOf(TrayGlyph::Copy, QStringLiteral("نسخ الآية"), TrayRailStyle::Neutral, TrayRailTap::Copy));
    TrayRailSlot colour = railSlotOf(TrayGlyph::Highlighter, QStringLiteral("تلوين الآية"), TrayRailStyle::Neutral,
                                     TrayRailTap::Mark, QStringLiteral("tray.highlighter"));
    colour.swatchHover = true;
    railSlots.append(colour);
    railSlots.append(railSlotOf(TrayGlyph::BookOpen, QStringLiteral("التفسير"), TrayRailStyle::Neutral, TrayRailTap::Tafsir));
    // The bookmark slot swaps glyph, label and style together, while its tap stays the same: the
    // one action both saves and removes.
    railSlots.append(railSlotOf(bookmarked ? TrayGlyph::BookmarkSaved : TrayGlyph::Bookmark,
                                bookmarked ? QStringLiteral("إزالة علامة الآية") : QStringLiteral("حفظ الآية"),
                                bookmarked ? TrayRailStyle::Accent : TrayRailStyle::Neutral, TrayRailTap::Bookmark));
    railSlots.append(railSlotOf(TrayGlyph::Mic, QStringLiteral("تسميع"), TrayRailStyle::Neutral, TrayRailTap::Recite,
                                QStringLiteral("tray.recite")));
    return railSlots;
}

TrayRailShape trayRailShapeOf(bool insideFirstCard, bool fullTray, std::optional<bool> joinedOnTop)
{
    if (insideFirstCard)
        return TrayRailShape::None;
    if (fullTray)
        return TrayRailShape::Pill;
    // Tests whether joinedOnTop holds a value, not which one: false gives Joined as well, and an
    // empty optional gives the fading pill.
    return joinedOnTop ? TrayRailShape::Joined : TrayRailShape::FadingPill;
}

TrayRailTie trayRailWithFirstCard(TrayRailShape shape, double pageValue, double pageWidth)
{
    TrayRailTie tie;
    if (shape != TrayRailShape::FadingPill && shape != TrayRailShape::Joined)
        return tie;
    // A page value that is not finite counts as the first card, since std::clamp would let NaN
    // through into the shift and the opacity.
    const double p = std::isfinite(pageValue) ? std::clamp(pageValue, 0.0, 1.0) : 0.0;
    // At p = 0.25 on a page 400 wide, a joined rail moves by 100 and stays opaque, while a fading
    // pill stays put at opacity 0.5. From p = 0.5 on, the pill's opacity is 0.
    if (shape == TrayRailShape::Joined)
        tie.shift = p * (std::isfinite(pageWidth) ? pageWidth : 0.0);
    else
        tie.opacity = std::clamp(1 - 2 * p, 0.0, 1.0);
    tie.hits = p <= 0.02;
    return tie;
}

namespace {

// Indexed by the menu's enum number, so the order here must follow the enum's order; a new menu
// needs its name at the same position. The names also go into the key strings and come back
// through railMenuNamed().
const char* const kRailMenuNames[] = {"play", "mark", "share", "more", "note", "books", "textSize"};

} // namespace

QString railMenuName(RailMenu menu)
{
    return QString::fromLatin1(kRailMenuNames[int(menu)]);
}

std::optional<RailMenu> railMenuNamed(const QString& name)
{
    for (int i = 0; i < int(std::size(kRailMenuNames)); ++i) {
        // An exact, case-sensitive match; an unknown or empty name gives no menu, which callers
        // must check for.
        if (name == QLatin1String(kRailMenuNames[i]))
            return RailMenu(i);
    }
    return std::nullopt;
}

QString railMenuText(RailMenu menu)
{
    return QStringLiteral("RailMenu.") + railMenuName(menu);
}

QString railMenuKey(RailMenu menu)
{
    return QStringLiteral("menu-") + railMenuName(menu);
}

QString railDoorKey(RailMenu menu)
{
    return QStringLiteral("tray-inline-") + railMenuName(menu);
}

double railMenuWidth(double screenWidth, const QMarginsF& insets)
{
    // The 16 is the margin of 8 on both sides that layOutRailMenu() keeps. Without insets a screen
    // 300 wide gives 284, and one 360 wide gives 300 rather than 344.
    return std::min(screenWidth - insets.left() - insets.right() - 16, 300.0);
}

QRectF railMenuFallbackAnchor(QSizeF screen)
{
    // The half-unit offsets put the centre of the 1 × 1 box on the point itself: on a 400 × 900
    // screen the box starts at (199.5, 299.5) and is centred on (200, 300).
    return QRectF(screen.width() / 2 - 0.5, screen.height() / 3 - 0.5, 1, 1);
}

RailMenuPlacement layOutRailMenu(std::optional<QRectF> anchor, QSizeF screen, const QMarginsF& insets, double width,
                                 double contentHeight)
{
    // An anchor without width or height is not valid for QRectF and is replaced by the fallback,
    // just like a missing one.
    const QRectF a = anchor && anchor->isValid() ? *anchor : railMenuFallbackAnchor(screen);
    // Room on either side of the anchor: one 8 is the gap to the anchor, the other the margin to
    // the inset edge.
    const double below = screen.height() - a.bottom() - 8 - insets.bottom() - 8;
    const double above = a.top() - insets.top() - 8 - 8;
    RailMenuPlacement p;
    // The cap is the roomier side, but at least 96, so a menu squeezed on both sides keeps a
    // usable height. Taller content is cut to the cap, and the caller has to scroll it.
    p.cap = std::max(96.0, std::max(below, above));
    const double height = std::min(std::max(0.0, contentHeight), p.cap);
    // Below is preferred: the menu goes above just when it does not fit below and there is more
    // room above. On a screen 800 high without insets, an anchor from 700 to 740 leaves 44 below
    // and 684 above, so a menu 300 high goes above with its top at 700 - 8 - 300 = 392.
    p.above = !(height <= below || below >= above);
    const double top = p.above ? a.top() - 8 - height : a.bottom() + 8;
    // Starts from a box centred on the anchor; the outer arguments are the limits that keep the 8
    // margin inside the side insets.
    const double left = clampAyahTrayExtent(insets.left() + 8, a.center().x() - width / 2,
                                            screen.width() - insets.right() - 8 - width);
    const double clampedTop = clampAyahTrayExtent(insets.top() + 8, top, screen.height() - insets.bottom() - 8 - height);
    p.rect = QRectF(left, clampedTop, width, height);
    return p;
}

QString RailMenuEntry::spoken() const
{
    return subtitle.isEmpty() ? title : title + QStringLiteral("، ") + subtitle;
}

QString railMenuFirstWords(const QString& text)
{
    static const QRegularExpression blanks(QStringLiteral("\\s+"));
    // Skipping empty parts keeps leading or doubled blanks from counting as words: "  a b  c d"
    // gives "a b c".
    const QStringList words = text.split(blanks, Qt::SkipEmptyParts);
    return words.mid(0, 3).join(QLatin1Char(' '));
}

QList<RailMenuEntry> railMenuEntries(RailMenu menu, const RailMenuInputs& in)
{
    QList<RailMenuEntry> e;
    // Returns a reference into the list so a case can set the rarer fields. The next add() may
    // move the list's storage, so finish with one entry's reference before adding another.
    auto add = [&e](TrayGlyph glyph, const QString& title, const QString& subtitle, RailMenuAction action) -> RailMenuEntry& {
        RailMenuEntry entry;
        entry.glyph = glyph;
        entry.title = title;
        entry.subtitle = subtitle;
        entry.action = action;
        e.append(entry);
        return e.last();
    };
    switch (menu) {
    case RailMenu::Play:
        add(TrayGlyph::SkipBack, QStringLiteral("من بداية الآية"), {}, RailMenuAction::PlayFromStart).sample =
            railMenuFirstWords(in.ayahText);
        if (in.hasPlayFromWord) {
            RailMenuEntry& word = add(TrayGlyph::Play, QStringLiteral("من الكلمة المحددة"), {}, RailMenuAction::PlayFromWord);
            word.sample = in.selectedWordText;
            word.dividerBefore = true;
        }
        break;
    case RailMenu::Mark: {
        RailMenuEntry& save = add(in.bookmarked ? TrayGlyph::BookmarkSaved : TrayGlyph::Bookmark, QStringLiteral("حفظ الآية"),
                                  in.bookmarked ? QStringLiteral("في المحفوظات، المس لإزالتها") : QStringLiteral("في المحفوظات"),
                                  RailMenuAction::Bookmark);
        // Set before the note entry is added, while the reference still points into the list.
        save.checked = in.bookmarked;
        // A note of only spaces is still a note.
        RailMenuEntry& note = add(TrayGlyph::NotebookPen, QStringLiteral("ملاحظة على الآية"),
                                  in.noteText.isEmpty() ? QStringLiteral("اكتب ملاحظتك، واختر لون الآية أو أزله")
                                                        : QStringLiteral("تعديل الملاحظة المحفوظة ولون الآية"),
                                  RailMenuAction::Mark);
        note.dividerBefore = true;
        break;
    }
    case RailMenu::Share:
        add(TrayGlyph::Copy, QStringLiteral("نسخ النص"), {}, RailMenuAction::Copy);
        add(TrayGlyph::Share, QStringLiteral("مشاركة النص"), QStringLiteral("النص مع مرجع الآية"), RailMenuAction::ShareText);
        add(TrayGlyph::Image, QStringLiteral("صورة الآية"), QStringLiteral("بخط المصحف نفسه"), RailMenuAction::ShareImage);
        add(TrayGlyph::Sliders, QStringLiteral("تخصيص الصورة"), QStringLiteral("الخلفية والشكل قبل المشاركة"),
            RailMenuAction::ShareStudio);
        add(TrayGlyph::TextSelect, QStringLiteral("تحديد عدة آيات"),
            QStringLiteral("إلى آية أخرى، لنسخها أو مشاركتها نصًّا أو صورة"), RailMenuAction::BeginRange)
            .dividerBefore = true;
        break;
    case RailMenu::More:
        add(TrayGlyph::Mic, QStringLiteral("سمّع من هنا"), QStringLiteral("يتابعك من هذه الآية حتى تتوقف"),
            RailMenuAction::Recite);
        add(TrayGlyph::Headphones, QStringLiteral("خيارات الاستماع"), QStringLiteral("ما يُتلى، وتكرار الآية، والسرعة"),
            RailMenuAction::ListeningOptions)
            .dividerBefore = true;
        add(TrayGlyph::Sliders, QStringLiteral("اختيار أدواتك"), QStringLiteral("الأدوات الأربع في الدرج وترتيبها"),
            RailMenuAction::ChooseTools);
        break;
    case RailMenu::Books:
        for (int i = 0; i < in.books.size(); ++i) {
            RailMenuEntry& book = add(TrayGlyph::BookOpen, in.books.at(i), {}, RailMenuAction::ChooseBook);
            // The book's position in the inputs' list, which the tap handler uses to find the book
            // again; both lists must keep the same order.
            book.book = i;
            book.checked = i == in.chosenBook;
        }
        // The divider separates this entry from the books, so it is left out when no book stands
        // above it.
        add(TrayGlyph::ListStart, QStringLiteral("عرض التفسير تحت كل آية"), {}, RailMenuAction::TafsirUnderAyahs)
            .dividerBefore = !in.books.isEmpty();
        // A passage of blanks counts as nothing to copy; the trimming is for this test alone.
        if (!in.tafsirText.trimmed().isEmpty())
            add(TrayGlyph::Copy, QStringLiteral("نسخ التفسير"), {}, RailMenuAction::CopyTafsir);
        break;
    case RailMenu::Note:
    case RailMenu::TextSize:
        break;
    }
    return e;
}

QString railSwatchSpoken(int colour)
{
    return QStringLiteral("تلوين الآية: ") + AyahMarkPalette::at(colour).name;
}

QString railTextSizePercent(double scale)
{
    // Rounds before formatting: 1.15 * 100 comes out just under 115 in floating point, and plain
    // truncation would show 114.
    return formatNumerals(QString::number(qRound(scale * 100))) + QStringLiteral("٪");
}

QList<RailDoor> railDoors(bool bookmarked)
{
    // The order is what a door's index means to callers. The first door has no menu, so its menu
    // must be tested before it is read.
    return {
        {std::nullopt, TrayGlyph::BookOpen, QStringLiteral("تفسير"), QStringLiteral("تفسير الآية"), false},
        {RailMenu::Mark, bookmarked ? TrayGlyph::BookmarkSaved : TrayGlyph::Bookmark, QStringLiteral("علامة"),
         bookmarked ? QStringLiteral("علامة: الآية محفوظة، ولونها وملاحظتها")
                    : QStringLiteral("علامة: حفظ الآية ولونها وملاحظتها"),
         bookmarked},
        {RailMenu::Share, TrayGlyph::Share, QStringLiteral("مشاركة"),
         QStringLiteral("مشاركة: النسخ والنص والصورة وتحديد عدة آيات"), false},
        {RailMenu::More, TrayGlyph::Ellipsis, QStringLiteral("المزيد"),
         QStringLiteral("المزيد: التسميع وخيارات الاستماع واختيار أدواتك"), false},
    };
}

} // namespace sq

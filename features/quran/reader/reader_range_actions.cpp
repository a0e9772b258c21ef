/*
 * Copies and shares a picked ayah range as chains of futures. An action first takes its own copy
 * of the range, then reads the verse texts one by one, builds a message from them and hands it to
 * a port. Sharing asks for the user's choice before that, and shareChosen() then goes the text way
 * or the picture way, where the busy flag holds off a second share. The screen may go away between
 * steps, so the callbacks ask isMounted() again before they act. One shared promise travels down
 * the chain and is finished at its end.
 */
#include "features/quran/reader/reader_range_actions.h"

#include "core/async/when_finished.h"
#include "core/layout/layout_utils.h"
#include "core/numerals/numerals.h"
#include "core/platform/debug_log.h"
#include "core/platform/error.h"

#include <QtCore/QPromise>

#include <memory>

namespace sq {

namespace {

// Call it from inside a catch block: std::current_exception() is null anywhere else. It logs and
// does not rethrow.
void logRangeFailure(const QString& what)
{
    debugLog(QStringLiteral("[MushafReader] "), QStringLiteral("%1: %2").arg(what, exceptionText(std::current_exception())));
}

QString rangeNumber(int n)
{
    return formatNumerals(QString::number(n));
}

// Reads the verses one after another, so the texts keep the range's order.
void collectRangeVerse(ReaderRangeActions& context,
                  std::function<QFuture<std::optional<VerseModel>>(int, int)> verse, AyahRange range, int ayah,
                  std::shared_ptr<QStringList> texts, std::shared_ptr<QPromise<QStringList>> done)
{
    // The end of the recursion. A range 5 to 7 reads 5, 6 and 7 and finishes at 8; one whose first
    // ayah lies past its last finishes at once with an empty list.
    if (ayah > range.toAyah) {
        done->addResult(*texts);
        done->finish();
        return;
    }
    QFuture<std::optional<VerseModel>> asked;
    // A port that throws at once is turned into a failed future, so it takes the same path as a
    // read that fails later and does not break the chain.
    try {
        asked = verse(range.surah, ayah);
    } catch (...) {
        asked = QtFuture::makeExceptionalFuture<std::optional<VerseModel>>(std::current_exception());
    }
    // The port has been called by now, so it can be moved into the callback. The callback is
    // mutable because it moves the port on to the next ayah.
    whenFinished(&context, asked,
                 [verse = std::move(verse), range, ayah, texts, done](ReaderRangeActions& self,
                                                                      QFuture<std::optional<VerseModel>> read) mutable {
                     try {
                         // A future can finish without a result, when cancelled for example, and
                         // then there is nothing to read. Such a verse adds no text and the chain
                         // goes on.
                         if (read.resultCount()) {
                             if (const std::optional<VerseModel> v = read.result()) {
                                 const QString text = v->textAr.trimmed();
                                 if (!text.isEmpty())
                                     texts->append(text);
                             }
                         }
                     } catch (...) {
                         logRangeFailure(QStringLiteral("verse %1:%2").arg(range.surah).arg(ayah));
                     }
                     collectRangeVerse(self, std::move(verse), range, ayah + 1, texts, done);
                 });
}

} // namespace

ReaderRangeActions::ReaderRangeActions(Ports ports, QObject* parent)
    : QObject(parent)
    , m_ports(std::move(ports))
{
}

std::optional<AyahRange> ReaderRangeActions::range() const
{
    return m_ports.range ? m_ports.range() : std::nullopt;
}

// QML sees a held nullptr as null, whereas an empty QVariant would arrive as undefined.
QVariant ReaderRangeActions::rangeValue() const
{
    const std::optional<AyahRange> picked = range();
    return picked ? QVariant::fromValue(*picked) : QVariant::fromValue(nullptr);
}

QString ReaderRangeActions::surahName(int surah) const
{
    const QString name = m_ports.surahName ? m_ports.surahName(surah) : QString();
    return name.isEmpty() ? QString::number(surah) : name;
}

// Empty when nothing is picked, while a picked surah without a name still gives its number.
QString ReaderRangeActions::surahNameOfRange() const
{
    const std::optional<AyahRange> picked = range();
    return picked ? surahName(picked->surah) : QString();
}

// The item is held by a QPointer, which turns null by itself when the bar is destroyed; no change
// signal is sent then.
void ReaderRangeActions::setAnchorItem(QQuickItem* item)
{
    if (item == m_anchorItem)
        return;
    m_anchorItem = item;
    emit anchorItemChanged();
}

void ReaderRangeActions::setShareBusy(bool busy)
{
    if (busy == m_shareBusy)
        return;
    m_shareBusy = busy;
    emit shareBusyChanged();
}

void ReaderRangeActions::toast(const QString& message, int icon)
{
    if (m_ports.toast)
        m_ports.toast(ToastRequest{message, icon});
}

void ReaderRangeActions::clear()
{
    if (isMounted() && m_ports.clearSelection)
        m_ports.clearSelection();
}

// A single ayah is written once; a passage gets an en dash (0x2013) between its ends.
QString ReaderRangeActions::rangeCaption(const QString& surahName, const AyahRange& range)
{
    const QString ayahs = range.fromAyah == range.toAyah
                            ? rangeNumber(range.fromAyah)
                            : rangeNumber(range.fromAyah) + QChar(0x2013) + rangeNumber(range.toAyah);
    return QStringLiteral("سُورَةُ ") + surahName + QStringLiteral(" ﴿") + ayahs + QStringLiteral("﴾");
}

// The numbers are plain digits here, not passed through formatNumerals() as in the caption: ayahs
// 3 to 5 end the name in "-3-5", ayah 3 alone in "-3".
QString ReaderRangeActions::shareFileName(const QString& surahName, const AyahRange& range)
{
    QString name = surahName + u'-' + QString::number(range.fromAyah);
    if (range.toAyah != range.fromAyah)
        name += u'-' + QString::number(range.toAyah);
    return name;
}

// The promise sits in a shared_ptr because QPromise can only be moved, while the steps of the
// chain all need to reach it. Without a verse port, or when no verse could be read, the future
// still finishes with an empty list, which the callers take as nothing to do.
QFuture<QStringList> ReaderRangeActions::ayahTexts(const AyahRange& range)
{
    auto done = std::make_shared<QPromise<QStringList>>();
    done->start();
    if (!m_ports.verse) {
        done->addResult(QStringList());
        done->finish();
        return done->future();
    }
    collectRangeVerse(*this, m_ports.verse, range, range.fromAyah, std::make_shared<QStringList>(), done);
    return done->future();
}

// Reads the texts, puts one message on the clipboard, then clears the selection and shows the
// toast. With no range or no mounted screen it returns a finished future and touches nothing.
QFuture<void> ReaderRangeActions::copySelectedRange()
{
    const std::optional<AyahRange> picked = range();
    if (!picked || !isMounted())
        return QtFuture::makeReadyFuture();
    // Held by value, since the selection can change while the verses are read; the copy stays with
    // the range picked at the press.
    const AyahRange r = *picked;
    auto done = std::make_shared<QPromise<void>>();
    done->start();
    whenFinished(this, ayahTexts(r), [r, done](ReaderRangeActions& self, QFuture<QStringList> read) {
        const QStringList texts = read.resultCount() ? read.result() : QStringList();
        if (self.isMounted() && !texts.isEmpty()) {
            const ShareLinks links = self.m_ports.links ? self.m_ports.links() : ShareLinks();
            const QString message =
                readerShareMessage(r.fromAyah, r.surah, self.surahName(r.surah), texts, true, r.toAyah, links);
            if (self.m_ports.copyToClipboard)
                self.m_ports.copyToClipboard(message);
            // Asked again after the clipboard port has run, because clearing and the toast need a
            // screen that is still there.
            if (self.isMounted()) {
                if (self.m_ports.clearSelection)
                    self.m_ports.clearSelection();
                self.toast(copiedToast(), kCopyIcon);
            }
        }
        done->finish();
    });
    return done->future();
}

// Settles the range and the anchor, asks how to share, and leaves the rest to shareChosen(). A
// call while the busy flag is set returns a finished future without asking.
QFuture<void> ReaderRangeActions::shareSelectedRange()
{
    const std::optional<AyahRange> picked = range();
    if (!picked || m_shareBusy || !isMounted())
        return QtFuture::makeReadyFuture();
    const AyahRange r = *picked;
    // Measured before the sheet opens and carried through the later steps, so they all point at
    // the same place even if the bar moves or hides meanwhile.
    const std::optional<QRectF> anchor = m_ports.shareAnchor ? m_ports.shareAnchor() : sq::shareAnchorRect(m_anchorItem.data());
    using Choice = std::optional<ShareChoice>;
    // The second argument tells a passage from a single ayah: true for 5 to 7, false for 5 to 5.
    // Without the port the answer is "no choice", which ends the share below.
    QFuture<Choice> asked = m_ports.chooseShare ? m_ports.chooseShare(anchor, r.fromAyah != r.toAyah)
                                                : QtFuture::makeReadyFuture(Choice());
    auto done = std::make_shared<QPromise<void>>();
    done->start();
    whenFinished(this, asked, [r, anchor, done](ReaderRangeActions& self, QFuture<Choice> answered) {
        Choice choice;
        try {
            choice = answered.resultCount() ? answered.result() : std::nullopt;
        } catch (...) {
            logRangeFailure(QStringLiteral("share sheet"));
        }
        // Dismissing the sheet and failing to show it end alike, with the range still picked.
        if (!choice || !self.isMounted()) {
            done->finish();
            return;
        }
        self.shareChosen(r, *choice, anchor, done);
    });
    return done->future();
}

// Reads the texts and builds the message for both ways. Text goes straight to its port; image and
// studio share the picture way and differ in the card's studio flag alone.
void ReaderRangeActions::shareChosen(const AyahRange& r, ShareChoice choice, std::optional<QRectF> anchor,
                                     std::shared_ptr<QPromise<void>> done)
{
    whenFinished(this, ayahTexts(r), [r, choice, anchor, done](ReaderRangeActions& self, QFuture<QStringList> read) {
        const QStringList texts = read.resultCount() ? read.result() : QStringList();
        if (!self.isMounted() || texts.isEmpty()) {
            done->finish();
            return;
        }
        const QString name = self.surahName(r.surah);
        const ShareLinks links = self.m_ports.links ? self.m_ports.links() : ShareLinks();
        const QString message = readerShareMessage(r.fromAyah, r.surah, name, texts, false, r.toAyah, links);

        if (choice == ShareChoice::Text) {
            const QFuture<void> shared =
                self.m_ports.shareText ? self.m_ports.shareText(message, anchor) : QtFuture::makeReadyFuture();
            whenFinished(&self, shared, [done](ReaderRangeActions& self, QFuture<void> sent) {
                try {
                    // The future has finished already, so this does not block; it is called
                    // because it rethrows a stored exception. The selection is cleared after a
                    // failed send too.
                    sent.waitForFinished();
                } catch (...) {
                    logRangeFailure(QStringLiteral("share sheet"));
                }
                if (self.isMounted() && self.m_ports.clearSelection)
                    self.m_ports.clearSelection();
                done->finish();
            });
            return;
        }

        // A picture: the bar's share spins until its subject is ready (or is not).
        self.setShareBusy(true);
        using Subject = MushafCardSubjectPtr;
        QFuture<Subject> asked;
        // As with the verses, a throw from the port itself becomes a failed future, so the
        // callback that lowers the busy flag is still reached.
        try {
            asked = self.m_ports.passageSubject ? self.m_ports.passageSubject(rangeCaption(name, r), r.fromAyah, r.toAyah, r.surah)
                                                : QtFuture::makeReadyFuture(Subject());
        } catch (...) {
            asked = QtFuture::makeExceptionalFuture<Subject>(std::current_exception());
        }
        const bool studio = choice == ShareChoice::Studio;
        whenFinished(&self, asked,
                     [r, studio, anchor, name, message, done](ReaderRangeActions& self, QFuture<Subject> prepared) {
                         Subject subject;
                         try {
                             subject = prepared.resultCount() ? prepared.result() : nullptr;
                         } catch (...) {
                             logRangeFailure(QStringLiteral("passage picture"));
                         }
                         if (!self.isMounted()) {
                             done->finish();
                             return;
                         }
                         // The flag covers the preparing alone. It is lowered before the card is
                         // handed over, so another share can start while that card is still being
                         // shared.
                         self.setShareBusy(false);
                         if (!subject) {
                             // The range stays picked, so the user can try again or copy it.
                             self.toast(pictureFailedToast(), kWarningIcon);
                             done->finish();
                             return;
                         }
                         RangeCardShare card;
                         card.anchor = anchor;
                         card.studio = studio;
                         card.message = message;
                         // The palette is asked for now, when the subject is ready, so a theme
                         // changed during the preparing is the one used. The name and message date
                         // from before it.
                         card.palette = self.m_ports.palette ? self.m_ports.palette() : MushafPalette();
                         card.fileBase = shareFileName(name, r);
                         card.subject = subject;
                         const QFuture<void> shared =
                             self.m_ports.shareCard ? self.m_ports.shareCard(card) : QtFuture::makeReadyFuture();
                         // Ends as the text way does: the selection is cleared and the promise
                         // finished whether or not the card went out.
                         whenFinished(&self, shared, [done](ReaderRangeActions& self, QFuture<void> sent) {
                             try {
                                 sent.waitForFinished();
                             } catch (...) {
                                 logRangeFailure(QStringLiteral("passage card"));
                             }
                             if (self.isMounted() && self.m_ports.clearSelection)
                                 self.m_ports.clearSelection();
                             done->finish();
                         });
                     });
    });
}

} // namespace sq

/*
 * Checks that the share action hands one text and an anchor to the system share, and that the
 * rating action walks a list of store links until one opens. A test first installs its
 * replacements (a recording share, a link list, a link opener), then shows a QML-made row in a
 * window, starts a ToastLog, calls the action and waits on the returned future before looking at
 * what was recorded. The replacements and the toast source are process-wide, so cleanup() resets
 * the former after each test, and a ToastLog must exist before the action it observes.
 */
#include "core/kit/app_toast.h"
#include "core/layout/layout_utils.h"
#include "core/share/system_share.h"
#include "features/settings/app_support_actions.h"

#include <QtCore/QPromise>
#include <QtQml/QQmlComponent>
#include <QtQml/QQmlEngine>
#include <QtQuick/QQuickItem>
#include <QtQuick/QQuickWindow>
#include <QtTest/QTest>

#include <memory>
#include <stdexcept>

using namespace sq;
using namespace Qt::Literals::StringLiterals;

namespace {

const QString kCopied = u"نُسخ النص، الصقه حيث تريد"_s;
const QString kNoStore = u"تعذّر فتح المتجر"_s;

// Every toast that became the current one while it lives.
class ToastLog
{
public:
    ToastLog()
    {
        // The connection has no context object, so it would outlive the log and call into a dead
        // `this`; the handle is kept for the destructor to disconnect. The toast's fields are
        // copied, so the log does not depend on how long an entry lives.
        m_c = QObject::connect(AppToast::instance(), &AppToast::currentChanged, [this] {
            if (ToastEntry* t = AppToast::instance()->current())
                shown.append({t->message(), t->icon(), t->iconRegular()});
        });
    }
    ~ToastLog() { QObject::disconnect(m_c); }
    struct Toast
    {
        QString message;
        int icon = 0;
        bool regular = false;
    };
    QList<Toast> shown;
    QStringList messages() const
    {
        QStringList out;
        for (const Toast& t : shown)
            out << t.message;
        return out;
    }

private:
    QMetaObject::Connection m_c;
};

// A row of the settings, made by a QML engine as the views' rows are, in a shown window.
struct Shown
{
    // The engine is declared first and so destroyed last. The row has no owner but this struct:
    // setParentItem() below gives it a place in the window, not a C++ parent.
    QQmlEngine engine;
    QQuickWindow window;
    QQuickItem* row = nullptr;
    Shown()
    {
        QQmlComponent component(&engine);
        component.setData("import QtQuick\nItem { x: 20; y: 300; width: 360; height: 56 }", QUrl());
        row = qobject_cast<QQuickItem*>(component.create());
        if (row)
            row->setParentItem(window.contentItem());
        window.resize(400, 600);
        window.show();
    }
    // Runs before the members are destroyed, so the row goes while its engine and window still
    // exist. A test that deletes the row itself must set it to null, which makes this delete a
    // no-op.
    ~Shown() { delete row; }
};

} // namespace

class TestAppSupportActions : public QObject
{
    Q_OBJECT

private slots:
    // Runs after each data row, also when a check has returned early. The opener of ratingTheApp()
    // captures that function's locals by reference, so it must not stay installed for the next
    // test.
    void cleanup()
    {
        SystemShare::install(nullptr);
        AppSupportActions::setStoreLinksForTesting(std::nullopt);
        AppSupportActions::setLinkOpenerForTesting({});
    }

    void theShareTextIsFiveLines()
    {
        const QString text = AppSupportActions::shareText();
        // The empty second element is the blank line between the description and the links. A
        // trailing newline would show up here as a sixth, empty element.
        QCOMPARE(text.split(u'\n'),
                 (QStringList{u"مصحف الصدفية برواية قالون عن نافع، للقراءة والاستماع والحفظ والدراسة."_s, QString(),
                              u"آيفون وآيباد وماك: https://apps.apple.com/app/sadafiyyah-quran"_s,
                              u"أندرويد: https://play.google.com/store/apps/details?id=com.quillmerra.sadafiyyahquran"_s,
                              u"الموقع: https://sadafiyyah.app"_s}));
        QVERIFY(!text.endsWith(u'\n'));
    }

    // The text goes to the system share anchored at the row; the toast says it was copied
    // while the row is shown; a failed share ends quietly.
    void sharingTheApp_data()
    {
        QTest::addColumn<bool>("fails");
        QTest::addColumn<bool>("rowGone");
        QTest::addColumn<int>("shares");
        QTest::addColumn<bool>("toasted");
        QTest::newRow("shared from the row") << false << false << 1 << true;
        QTest::newRow("the share failed") << true << false << 0 << false;
        QTest::newRow("no row any more") << false << true << 1 << false;
    }
    void sharingTheApp()
    {
        QFETCH(bool, fails);
        QFETCH(bool, rowGone);
        QFETCH(int, shares);
        QFETCH(bool, toasted);
        auto owned = std::make_unique<RecordingSystemShare>();
        // The raw pointer is taken before ownership moves to SystemShare; it is good until
        // cleanup() installs something else.
        RecordingSystemShare* share = owned.get();
        share->failWith = fails ? u"no sheet"_s : QString();
        SystemShare::install(std::move(owned));
        Shown shown;
        QVERIFY(shown.row && QTest::qWaitForWindowExposed(&shown.window));
        // Measured while the row still exists, to be compared with the anchor the share receives.
        const std::optional<QRectF> anchor = shareAnchorRect(shown.row);
        QVERIFY(anchor);
        if (rowGone) {
            delete shown.row;
            shown.row = nullptr;
        }
        ToastLog toasts;
        const QFuture<void> done = AppSupportActions::instance()->share(shown.row);
        QVERIFY(QTest::qWaitFor([&] { return done.isFinished(); }, 2000));
        QCOMPARE(share->texts.size(), shares);
        // A failed share records no text, so index 0 exists only when one is expected.
        if (shares) {
            QCOMPARE(share->texts[0].text, AppSupportActions::shareText());
            QCOMPARE(share->texts[0].anchor, rowGone ? std::nullopt : anchor);
        }
        QCOMPARE(toasts.messages().contains(kCopied), toasted);
    }

    // Each link in order until one opens; none opened: the star toast, unless the view went.
    void ratingTheApp_data()
    {
        QTest::addColumn<int>("links");
        // What each link answers: 1 opened, 0 not, -1 a failure.
        QTest::addColumn<QList<int>>("answers");
        QTest::addColumn<int>("tried");
        QTest::addColumn<bool>("toasted");
        // With -1 no list is installed, so the build's own storeLinks() is used and must be empty:
        // qMax(-1, 0) is 0. This row therefore holds only where the platform has no store link.
        QTest::newRow("no store link (Windows)") << -1 << QList<int>{} << 0 << true;
        QTest::newRow("the first opens") << 2 << QList<int>{1, 1} << 1 << false;
        QTest::newRow("the second opens") << 2 << QList<int>{0, 1} << 2 << false;
        QTest::newRow("a failure, then not opened") << 2 << QList<int>{-1, 0} << 2 << true;
    }
    void ratingTheApp()
    {
        QFETCH(int, links);
        QFETCH(QList<int>, answers);
        QFETCH(int, tried);
        QFETCH(bool, toasted);
        QList<QUrl> urls;
        for (int i = 0; i < links; ++i)
            urls << QUrl(u"https://store.test/%1"_s.arg(i));
        if (links >= 0)
            AppSupportActions::setStoreLinksForTesting(urls);
        QCOMPARE(AppSupportActions::storeLinks().size(), qMax(links, 0));
        QList<QUrl> opened;
        AppSupportActions::setLinkOpenerForTesting([&](const QUrl& url) {
            // The count of links opened so far is the index of this attempt: with answers {0, 1}
            // the first call reads 0 and the second reads 1. value() past the end gives 0, which
            // means not opened.
            const int answer = answers.value(int(opened.size()));
            opened << url;
            // The failure travels inside the future and is not thrown from the opener. The action
            // must treat it like "not opened" and go on to the next link.
            if (answer < 0)
                return QtFuture::makeExceptionalFuture<bool>(std::make_exception_ptr(std::runtime_error("no handler")));
            return QtFuture::makeReadyFuture(answer == 1);
        });
        Shown shown;
        QVERIFY(shown.row && QTest::qWaitForWindowExposed(&shown.window));
        ToastLog toasts;
        const QFuture<void> done = AppSupportActions::instance()->rate(shown.row);
        QVERIFY(QTest::qWaitFor([&] { return done.isFinished(); }, 2000));
        // Checks order and count together: when the first of two links opens, mid(0, 1) leaves no
        // room for a second attempt.
        QCOMPARE(opened, urls.mid(0, tried));
        QCOMPARE(toasts.messages().contains(kNoStore), toasted);
        if (toasted) {
            QCOMPARE(toasts.shown.last().icon, 0xF005);
            QVERIFY(toasts.shown.last().regular);
        }
    }

    void noRatingToastOnceTheViewHasGone()
    {
        AppSupportActions::setStoreLinksForTesting(QList<QUrl>{QUrl(u"https://store.test/0"_s)});
        // The test keeps the promise so that it can answer after the view is destroyed; it is
        // shared because the installed opener uses it too.
        auto held = std::make_shared<QPromise<bool>>();
        AppSupportActions::setLinkOpenerForTesting([held](const QUrl&) {
            held->start();
            return held->future();
        });
        auto shown = std::make_unique<Shown>();
        QVERIFY(shown->row && QTest::qWaitForWindowExposed(&shown->window));
        ToastLog toasts;
        const QFuture<void> done = AppSupportActions::instance()->rate(shown->row);
        // Proves that the action is still waiting for the link's answer, so the view really goes
        // away in the middle of it.
        QVERIFY(!done.isFinished());
        shown.reset();
        held->addResult(false);
        held->finish();
        QVERIFY(QTest::qWaitFor([&] { return done.isFinished(); }, 2000));
        QVERIFY(!toasts.messages().contains(kNoStore));
    }
};

QTEST_MAIN(TestAppSupportActions)
#include "tst_app_support_actions.moc"

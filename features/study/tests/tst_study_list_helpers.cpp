#include "features/study/lists/study_list_rules.h"
#include "features/study/lists/study_list_views.h"

#include <QtQml/QQmlComponent>
#include <QtQml/QQmlEngine>
#include <QtQuick/QQuickItem>
#include <QtQuick/QQuickWindow>
#include <QtTest/QtTest>

#include <memory>

using namespace sq;
using namespace Qt::StringLiterals;

namespace {

// A list of 200 rows 100 high, 400 × 500, each delegate keyed by its index as it is built.
constexpr auto kList = R"(
import QtQuick
import Qirfa.Study
ListView {
    width: 400; height: 500
    model: 200
    property StudyItemKeys keys: StudyItemKeys {}
    header: Item { width: 400; height: 60 }
    delegate: Rectangle {
        required property int index
        width: 400; height: 100
        Component.onCompleted: ListView.view.keys.attach(index, this)
    }
}
)";

struct ShownList
{
    QQmlEngine engine;
    QQuickWindow window;
    std::unique_ptr<QQuickItem> list;
    StudyItemKeys* keys = nullptr;

    ShownList()
    {
        engine.addImportPath(u"qrc:/qt/qml"_s);
        QQmlComponent component(&engine);
        component.setData(kList, QUrl::fromLocalFile(u"list.qml"_s));
        list.reset(qobject_cast<QQuickItem*>(component.create()));
        if (!list)
            qWarning() << component.errorString();
        window.resize(400, 500);
        list->setParentItem(window.contentItem());
        keys = list->property("keys").value<StudyItemKeys*>();
        window.show();
    }
    double contentY() const { return list->property("contentY").toDouble(); }
    int scroll(int count, int index)
    {
        QFuture<int> done = scrollToStudyItem(list.get(), count, index, keys, index);
        if (!QTest::qWaitFor([&] { return done.isFinished(); }, 5000))
            return -1;
        return done.result();
    }
};

} // namespace

class TestStudyListHelpers : public QObject
{
    Q_OBJECT

private slots:
    // Boxes are {laidOut, top, height}; the viewport's top is 100 and the inset 50, so a box
    // qualifies when its bottom is past 162.
    void topmost_data()
    {
        QTest::addColumn<QList<StudyItemBox>>("boxes");
        QTest::addColumn<int>("chosen"); // -1 none
        QTest::newRow("bottom exactly 12 below") << QList<StudyItemBox>{{true, 62, 100}} << -1;
        QTest::newRow("bottom 12.5 below") << QList<StudyItemBox>{{true, 62.5, 100}} << 0;
        QTest::newRow("the smallest top of those that qualify")
            << QList<StudyItemBox>{{true, 400, 100}, {true, 0, 100}, {true, 150, 100}, {true, 300, 100}} << 2;
        QTest::newRow("the earlier on a tie") << QList<StudyItemBox>{{true, 200, 50}, {true, 200, 80}} << 0;
        QTest::newRow("not laid out") << QList<StudyItemBox>{{false, 150, 100}, {true, 500, 10}} << 1;
        QTest::newRow("none") << QList<StudyItemBox>{} << -1;
    }
    void topmost()
    {
        QFETCH(QList<StudyItemBox>, boxes);
        QFETCH(int, chosen);
        const std::optional<qsizetype> at = topmostStudyBox(100, boxes, 50);
        QCOMPARE(at ? int(*at) : -1, chosen);
    }

    void jumps_data()
    {
        QTest::addColumn<double>("max");
        QTest::addColumn<int>("count");
        QTest::addColumn<int>("index");
        QTest::addColumn<double>("offset");
        QTest::newRow("a quarter") << 1000.0 << 40 << 10 << 250.0;
        QTest::newRow("no items") << 1000.0 << 0 << 3 << 0.0;
        QTest::newRow("past the end") << 1000.0 << 10 << 12 << 1000.0;
        QTest::newRow("before the start") << 1000.0 << 10 << -2 << 0.0;
        QTest::newRow("nothing to scroll") << 0.0 << 10 << 5 << 0.0;
    }
    void jumps()
    {
        QFETCH(double, max);
        QFETCH(int, count);
        QFETCH(int, index);
        QFETCH(double, offset);
        QCOMPARE(studyJumpOffset(max, count, index), offset);
    }

    void reveal()
    {
        QCOMPARE(studyRevealPosition(1000, 500, -60, 19500), 980.0);
        QCOMPARE(studyRevealPosition(0, 500, -60, 19500), -20.0);
        QCOMPARE(studyRevealPosition(19900, 500, -60, 19500), 19500.0);
    }

    // On a shown list: with no count it stops after the first frame and leaves the list
    // where it is, unless the item is built, which it brings 4 % down; an item far off is
    // reached within the twelve frames; the topmost item follows.
    void onAList()
    {
        ShownList shown;
        QVERIFY(shown.list);
        QVERIFY(QTest::qWaitForWindowExposed(&shown.window));
        QTRY_VERIFY(shown.keys->count() >= 5);
        const double start = shown.contentY();

        QCOMPARE(shown.scroll(0, 150), 1);
        QCOMPARE(shown.contentY(), start);

        QCOMPARE(shown.scroll(0, 3), 1);
        QCOMPARE(shown.keys->viewOf(3)->mapToItem(shown.list.get(), QPointF()).y(), 20.0);

        const int frames = shown.scroll(200, 150);
        QVERIFY2(frames > 1 && frames <= 12, qPrintable(QString::number(frames)));
        QQuickItem* row = shown.keys->viewOf(150);
        QVERIFY(row);
        QCOMPARE(row->mapToItem(shown.list.get(), QPointF()).y(), 20.0);

        // The row above still shows its last 20, more than 12: it is the top without an inset.
        QCOMPARE(topmostStudyItem(shown.list.get(), *shown.keys, 0), std::optional<QVariant>(149));
        // The 150th ends at 120: past 12 below an inset of 100, not past 12 below 110, where
        // the next row is the top.
        QCOMPARE(topmostStudyItem(shown.list.get(), *shown.keys, 100), std::optional<QVariant>(150));
        QCOMPARE(topmostStudyItem(shown.list.get(), *shown.keys, 110), std::optional<QVariant>(151));
    }
};

QTEST_MAIN(TestStudyListHelpers)
#include "tst_study_list_helpers.moc"

// F3 and Shift+F3 through the hits of the shown page, its count and hit map,
// in the real main window and web view.
#include "mainwindowfixture.h"

#include "big5testing.h"
#include "highlightedpagewriter.h"
#include "pagehitview.h"
#include "pagemarker.h"

#include <QApplication>
#include <QLineEdit>
#include <QWebEngineScript>

using namespace Qt::StringLiterals;

namespace {
// Red text of the page's own, a mark inside the page's own red font, and
// hits far enough apart that each one needs scrolling.
const QString kPage = u"<html><head><meta http-equiv=\"Content-Type\" content=\"text/html; charset=big5\"></head><body>"
                      u"<p><font color=red>紅字在前</font></p>"
                      u"<p>發熱而頭痛</p><div style=\"height:1800px\"></div>"
                      u"<p><font color=red>頭痛</font>（原書紅字）</p><div style=\"height:1800px\"></div>"
                      u"<p>發熱，頭痛甚</p><div style=\"height:1800px\"></div></body></html>"_s;
const QString kTerms = u"發熱 頭痛"_s;

// Counts the presses of one key that reach a control.
class KeySpy : public QObject {
public:
    explicit KeySpy(int key) : m_key(key) {}
    int count = 0;

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent *>(event)->key() == m_key)
            ++count;
        return false;
    }

private:
    int m_key;
};
}

class TestPageHitView : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();
    void f3AndShiftF3StepInOrderAndWrap();
    void countAndMapOnTheView();
    void aClickOnTheMapGoesToThatHit();
    void pageWithoutHitsShowsNothing();
    void wildcardTermsAreHitsToo();
    void temporaryPageKeepsTheWritersBytes();
    void onlyVisibleHitsCount_data();
    void onlyVisibleHitsCount();
    void layerComesBackWhenThePageRemovesIt();
    void countNeverHidesText();

private:
    // Shows the current record with page (kPage by default) as its page and
    // the query box's terms; waits up to waitMs for the hits to be located.
    bool showTestPage(const QString &terms = kTerms, const QString &page = kPage, int waitMs = 10000);
    bool press(int key, Qt::KeyboardModifiers modifiers = {});
    QVariantMap state();

    std::unique_ptr<MainWindowFixture> m_fixture;
    FrmTamvexMain *m_main = nullptr;
};

void TestPageHitView::init()
{
    m_fixture = std::make_unique<MainWindowFixture>();
    m_main = m_fixture->openMainWindow();
    QVERIFY(m_main);
    QVERIFY(MainWindowFixture::waitForPage(m_main));
}

void TestPageHitView::cleanup()
{
    m_fixture.reset();
    m_main = nullptr;
}

bool TestPageHitView::showTestPage(const QString &terms, const QString &pageText, int waitMs)
{
    QFile page(recordPagePath(m_fixture->folder(), m_main->Grd1()->TextMatrix(m_main->Grd1()->Row(), 1)));
    if (!page.open(QIODevice::WriteOnly | QIODevice::Truncate) || page.write(big5(pageText)) < 0)
        return false;
    page.close();
    m_main->TxtQuery()->setEditText(terms);
    QSignalSpy ready(m_main->pageHits(), &PageHitView::ready);
    m_main->Grd1_RowColChange();
    return MainWindowFixture::waitForPage(m_main) && (ready.size() > 0 || ready.wait(waitMs));
}

// A key in the control that has the focus, as the reader presses it; true
// once the view has drawn the hit it stepped to.
bool TestPageHitView::press(int key, Qt::KeyboardModifiers modifiers)
{
    QSignalSpy shown(m_main->pageHits(), &PageHitView::shown);
    QWidget *focus = QApplication::focusWidget();
    QTest::keyClick(focus ? focus : m_main->Grd1(), Qt::Key(key), modifiers);
    return shown.size() > 0 || shown.wait(5000);
}

// What the hit script drew, read in its own world.
QVariantMap TestPageHitView::state()
{
    QVariant result;
    bool done = false;
    m_main->LblDesc()->page()->runJavaScript(u"window.tamvexHits ? tamvexHits.state() : null"_s,
                                             QWebEngineScript::ApplicationWorld, [&](const QVariant &v) {
                                                 result = v;
                                                 done = true;
                                             });
    for (int i = 0; i < 200 && !done; ++i)
        QTest::qWait(25);
    return result.toMap();
}

void TestPageHitView::f3AndShiftF3StepInOrderAndWrap()
{
    QVERIFY(showTestPage());
    const PageHits &hits = m_main->pageHits()->hits();
    QCOMPARE(hits.count(), 5); // the page's own 紅字在前 is no hit
    QCOMPARE(m_main->pageHits()->located(), 5);
    QCOMPARE(hits.current(), -1);
    QCOMPARE(state().value(u"scrollY"_s).toDouble(), 0.0); // the view starts at the top

    // The key still reaches the control that has the focus.
    KeySpy spy(Qt::Key_F3);
    m_main->Grd1()->installEventFilter(&spy);
    QStringList texts;
    QList<int> order;
    for (int i = 0; i < 6; ++i) {
        QVERIFY(press(Qt::Key_F3));
        order.append(hits.current());
        texts.append(state().value(u"text"_s).toString());
        QCOMPARE(state().value(u"current"_s).toInt(), hits.current());
    }
    QCOMPARE(spy.count, 6);
    m_main->Grd1()->removeEventFilter(&spy);
    QCOMPARE(order, (QList<int>{0, 1, 2, 3, 4, 0}));
    QCOMPARE(texts, (QStringList{u"發熱"_s, u"頭痛"_s, u"頭痛"_s, u"發熱"_s, u"頭痛"_s, u"發熱"_s}));
    QVERIFY(press(Qt::Key_F3, Qt::ShiftModifier));
    QCOMPARE(hits.current(), 4);
    QVERIFY(press(Qt::Key_F3, Qt::ShiftModifier));
    QCOMPARE(hits.current(), 3);
    // F3 from the query box, too, where it does not move the focus; Escape
    // and Down still act as before.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    QWidget *queryBox = QApplication::focusWidget();
    QVERIFY(queryBox == m_main->TxtQuery() || queryBox == m_main->TxtQuery()->lineEdit());
    QVERIFY(press(Qt::Key_F3));
    QCOMPARE(hits.current(), 4);
    QCOMPARE(QApplication::focusWidget(), queryBox);
    QTest::keyClick(queryBox, Qt::Key_Down);
    QCOMPARE(QApplication::focusWidget(), m_main->Grd1());
}

void TestPageHitView::countAndMapOnTheView()
{
    QVERIFY(showTestPage());
    QCOMPARE(m_main->pageHits()->countText(), u"共 5 處  發熱 2 · 頭痛 3"_s);
    QCOMPARE(state().value(u"count"_s).toString(), u"共 5 處  發熱 2 · 頭痛 3"_s);
    QVERIFY(press(Qt::Key_F3));
    QVERIFY(press(Qt::Key_F3));
    QVERIFY(press(Qt::Key_F3));
    QCOMPARE(m_main->pageHits()->countText(), u"第 3／5 處  發熱 2 · 頭痛 3"_s);
    const QVariantMap drawn = state();
    QCOMPARE(drawn.value(u"count"_s).toString(), u"第 3／5 處  發熱 2 · 頭痛 3"_s);
    // The third hit, far down the page, is in the middle of the view, its box on it.
    const double top = drawn.value(u"elementTop"_s).toDouble();
    const double middle = drawn.value(u"viewHeight"_s).toDouble() / 2;
    QVERIFY2(qAbs(top - middle) < 40, qPrintable(u"%1 %2"_s.arg(top).arg(middle)));
    QVERIFY(qAbs(drawn.value(u"boxTop"_s).toDouble() - top) < 4);
    QVERIFY(drawn.value(u"scrollY"_s).toDouble() > 1000);
    // One tick per hit, down the page in order.
    const QVariantList ticks = drawn.value(u"ticks"_s).toList();
    QCOMPARE(ticks.size(), 5);
    for (int k = 1; k < ticks.size(); ++k)
        QVERIFY(ticks[k].toDouble() >= ticks[k - 1].toDouble());
    QVERIFY(ticks.first().toDouble() >= 0 && ticks.last().toDouble() <= 1);
}

void TestPageHitView::aClickOnTheMapGoesToThatHit()
{
    QVERIFY(showTestPage());
    const QVariantMap drawn = state();
    const QVariantList ticks = drawn.value(u"ticks"_s).toList();
    QCOMPARE(ticks.size(), 5);
    QWidget *surface = m_main->LblDesc()->focusProxy();
    QVERIFY(surface);
    // The map lies along the right edge of the page's viewport.
    const double zoom = m_main->LblDesc()->zoomFactor();
    const int mapHeight = int(drawn.value(u"mapHeight"_s).toDouble() * zoom);
    const int y = int(ticks[3].toDouble() * mapHeight) + 1;
    // Right of the map lies the page's scroll bar: try from the edge inwards.
    QSignalSpy shown(m_main->pageHits(), &PageHitView::shown);
    for (int x = surface->width() - 1; x > surface->width() - 40 && shown.isEmpty(); x -= 4) {
        QTest::mouseClick(surface, Qt::LeftButton, {}, QPoint(x, y));
        shown.wait(300);
    }
    QVERIFY(!shown.isEmpty());
    QCOMPARE(shown.first().first().toInt(), 3);
    QCOMPARE(m_main->pageHits()->hits().current(), 3);
    QCOMPARE(m_main->pageHits()->countText(), u"第 4／5 處  發熱 2 · 頭痛 3"_s);
    // F3 goes on from there.
    QVERIFY(press(Qt::Key_F3));
    QCOMPARE(m_main->pageHits()->hits().current(), 4);
}

void TestPageHitView::pageWithoutHitsShowsNothing()
{
    QVERIFY(showTestPage(u"惡寒"_s));
    QCOMPARE(m_main->pageHits()->hits().count(), 0);
    QCOMPARE(m_main->pageHits()->countText(), QString());
    QCOMPARE(state().value(u"layer"_s).toBool(), false);
    QSignalSpy shown(m_main->pageHits(), &PageHitView::shown);
    QTest::keyClick(m_main->Grd1(), Qt::Key_F3);
    QVERIFY(!shown.wait(500));
    QCOMPARE(m_main->pageHits()->hits().current(), -1);
    // A page with hits after it draws its own layer again.
    QVERIFY(showTestPage());
    QCOMPARE(state().value(u"layer"_s).toBool(), true);
}

// A term with wildcards marks what it matched: F3 steps to those places and
// the count names the terms as typed.
void TestPageHitView::wildcardTermsAreHitsToo()
{
    QVERIFY(showTestPage(u"發_而 頭%甚"_s));
    QCOMPARE(m_main->pageHits()->hits().count(), 2);
    QCOMPARE(m_main->pageHits()->located(), 2);
    QCOMPARE(m_main->pageHits()->countText(), u"共 2 處  發_而 1 · 頭%甚 1"_s);
    QVERIFY(press(Qt::Key_F3));
    QCOMPARE(state().value(u"text"_s).toString(), u"發熱而"_s);
    QVERIFY(press(Qt::Key_F3));
    QCOMPARE(state().value(u"text"_s).toString(), u"頭痛甚"_s);
}

void TestPageHitView::temporaryPageKeepsTheWritersBytes()
{
    QVERIFY(showTestPage());
    for (int i = 0; i < 3; ++i)
        QVERIFY(press(Qt::Key_F3));
    QFile temp(FrmTamvexMainTesting::TempPagePath(m_main));
    QVERIFY(temp.open(QIODevice::ReadOnly));
    QCOMPARE(temp.readAll(), markPage(big5(kPage), kTerms.split(u' ')));
    // Nor is the page's own markup touched: the same font elements as written.
    QCOMPARE(MainWindowFixture::evaluate(m_main, u"document.getElementsByTagName('font').length"_s).toInt(), 7);
    QCOMPARE(MainWindowFixture::evaluate(m_main, u"document.body.innerText.indexOf('紅字在前')"_s).toInt() >= 0, true);
}

namespace {
QString pageOf(const QString &body)
{
    return u"<html><head><meta http-equiv=\"Content-Type\" content=\"text/html; charset=big5\"></head><body>"_s + body
           + u"</body></html>"_s;
}
}

void TestPageHitView::onlyVisibleHitsCount_data()
{
    QTest::addColumn<QString>("body");
    QTest::addColumn<int>("visible");
    const QString two = u"<p>發熱</p><p>又發熱</p>"_s;
    QTest::newRow("raw-text elements") << two + u"<xmp>發熱</xmp><noscript>發熱</noscript><noembed>發熱</noembed>"
                                                u"<iframe>發熱</iframe><noframes>發熱</noframes>"_s << 2;
    QTest::newRow("hidden by the page's styles")
        << two + u"<div style=\"display:none\">發熱</div><p style=\"visibility:hidden\">發熱</p>"
                 u"<p hidden>發熱 發熱</p>"_s << 2;
    QString many = two;
    for (int i = 0; i < 60000; ++i)
        many += u"<span style=\"display:none\">發熱</span>"_s;
    QTest::newRow("60,000 hidden hits") << many + u"<p>發熱</p>"_s << 3;
    QString touched = two;
    for (int i = 0; i < 20000; ++i)
        touched += u"<p>發熱</p>"_s;
    QTest::newRow("a page that changes every font element")
        << touched + u"<script>for (const f of document.getElementsByTagName('font')) f.setAttribute('data-x', '1');</script>"_s
        << 0;
}

// The count and the steps are the hits the reader can see: not the marks
// the browser shows as literal text, nor those the page hides, nor those
// the page changed; however many there are, the view answers.
void TestPageHitView::onlyVisibleHitsCount()
{
    QFETCH(QString, body);
    QFETCH(int, visible);
    QVERIFY(showTestPage(u"發熱"_s, pageOf(body), 60000));
    QCOMPARE(m_main->pageHits()->located(), visible);
    QCOMPARE(m_main->pageHits()->hits().count(), visible);
    const QString expected = visible ? u"共 %1 處  發熱 %1"_s.arg(visible) : QString();
    QCOMPARE(m_main->pageHits()->countText(), expected);
    QTRY_COMPARE(state().value(u"count"_s).toString(), expected);
    if (visible == 0)
        return;
    for (int k = 0; k < visible; ++k) {
        QVERIFY(press(Qt::Key_F3));
        QCOMPARE(state().value(u"text"_s).toString(), u"發熱"_s);
    }
    QCOMPARE(m_main->pageHits()->hits().current(), visible - 1);
}

void TestPageHitView::layerComesBackWhenThePageRemovesIt()
{
    const QString body = u"<p>發熱</p><p>頭痛</p><script>"
                         u"new MutationObserver(function () {"
                         u"  for (const e of Array.from(document.documentElement.children))"
                         u"    if (e !== document.head && e !== document.body) e.remove();"
                         u"}).observe(document.documentElement, { childList: true });</script>"_s;
    QVERIFY(showTestPage(kTerms, pageOf(body)));
    QTRY_VERIFY(state().value(u"layer"_s).toBool());
    QVERIFY(press(Qt::Key_F3));
    QTRY_VERIFY(state().value(u"layer"_s).toBool());
    QCOMPARE(state().value(u"count"_s).toString(), u"第 1／2 處  發熱 1 · 頭痛 1"_s);
}

// Where text lies under the count, it goes to a corner without text; at the
// page's end the last line has room below it; it steps away from the pointer.
void TestPageHitView::countNeverHidesText()
{
    QString lines;
    for (int i = 0; i < 200; ++i)
        lines += u"<p style=\"margin:0;text-align:right\">第%1行 發熱發熱發熱發熱發熱發熱</p>"_s.arg(i);
    QVERIFY(showTestPage(u"發熱"_s, pageOf(lines)));
    // The text runs down the right side only: the count finds room on the left.
    const auto textUnderCount = [this]() {
        return MainWindowFixture::evaluate(m_main, u"(function () {"
            u"const c = window.__tamvexCount; if (!c) return -1;"
            u"const walk = document.createTreeWalker(document.body, NodeFilter.SHOW_TEXT); let n = 0;"
            u"for (let node = walk.nextNode(); node; node = walk.nextNode()) {"
            u"  const r = document.createRange(); r.selectNodeContents(node);"
            u"  for (const t of r.getClientRects())"
            u"    if (t.width > 0 && t.right > c[0] && t.left < c[0] + c[2] && t.bottom > c[1] && t.top < c[1] + c[3]) ++n; }"
            u"return n; })()"_s).toInt();
    };
    const auto publishCount = [this]() {
        const QVariantList rect = state().value(u"countRect"_s).toList();
        if (rect.size() != 4)
            return false;
        MainWindowFixture::evaluate(m_main, u"window.__tamvexCount = [%1, %2, %3, %4]; 0"_s.arg(rect[0].toDouble())
                                                .arg(rect[1].toDouble()).arg(rect[2].toDouble()).arg(rect[3].toDouble()));
        return true;
    };
    QTRY_VERIFY2(publishCount() && textUnderCount() == 0, qPrintable(state().value(u"countCorner"_s).toString() + u" "_s + QString::number(textUnderCount())
        + u" "_s + MainWindowFixture::evaluate(m_main, u"JSON.stringify(window.__tamvexCount) + ' ' + window.visualViewport.width + ' ' + window.visualViewport.height"_s).toString()));
    const QString firstCorner = state().value(u"countCorner"_s).toString();
    QVERIFY2(firstCorner == u"bl"_s || firstCorner == u"tl"_s, qPrintable(firstCorner + u" "_s + QString::number(textUnderCount())
        + u" "_s + MainWindowFixture::evaluate(m_main, u"JSON.stringify(window.__tamvexCount) + ' ' + document.documentElement.clientWidth"_s).toString()));
    // The pointer over the count: it moves elsewhere.
    const QVariantList rect = state().value(u"countRect"_s).toList();
    QWidget *surface = m_main->LblDesc()->focusProxy();
    const double zoom = m_main->LblDesc()->zoomFactor();
    const QPoint over(int((rect[0].toDouble() + rect[2].toDouble() / 2) * zoom), int((rect[1].toDouble() + rect[3].toDouble() / 2) * zoom));
    QTest::mouseMove(surface, over);
    QTRY_VERIFY(state().value(u"countCorner"_s).toString() != firstCorner);
    // At the end of the page, the last line is clear of the count.
    MainWindowFixture::evaluate(m_main, u"window.scrollTo(0, document.documentElement.scrollHeight); 0"_s);
    QTest::mouseMove(surface, QPoint(5, 5));
    QTRY_VERIFY(publishCount() && textUnderCount() == 0);
}

QTEST_MAIN(TestPageHitView)
#include "test_pagehitview.moc"

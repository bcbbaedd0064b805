// The viewer's text dragged with the X server's own pointer, as the user drags it: the XML declaration on the
// first line, selected and dragged quickly straight up onto the toolbar, where nothing takes it. The text stays
// as it was and the window takes keys at once.
#include "dialogs/frm_editor.h"

#include "support/fresh_env.h"
#include "support/scripted_prompter.h"
#include "support/user_mouse.h"
#include "support/x_input.h"

#include <QApplication>
#include <QPlainTextEdit>
#include <QTest>
#include <gtest/gtest.h>
#include <memory>

namespace x = testsupport::x_input;

namespace {

class ViewerQuickDrag : public testsupport::FreshEnvironment {
protected:
    void SetUp() override {
        FreshEnvironment::SetUp();
        if (!x::Available()) GTEST_SKIP() << "the X server's own pointer is needed";
    }
    void TearDown() override {
        FreshEnvironment::TearDown();
        breaker.reset();
    }
    // From here on to the end of the teardown a drag or a box a fault leaves running is ended once the test's
    // own waits have run out.
    void Guard() { breaker = std::make_unique<testsupport::LoopBreaker>(10000); }
    bool Broke() const { return breaker && breaker->Fired(); }

    testsupport::ScopedPrompter prompts;
    std::unique_ptr<testsupport::LoopBreaker> breaker;
};

TEST_F(ViewerQuickDrag, TheFirstLineDraggedUpOntoTheToolbarStaysAndTheKeysWorkAtOnce) {
    const QString declaration = QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>");
    dialogs::frmEditor viewer;
    viewer.txt = declaration + QStringLiteral("\r\n<Корень>\r\n  <Узел>значение</Узел>\r\n</Корень>\r\n");
    viewer.sd = HomePath();
    viewer.sfl = QStringLiteral("Документ.xml");
    viewer.sLog = false;
    viewer.Show();
    QWidget* window = viewer.View();
    ASSERT_TRUE(window);
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window));
    auto* memo = qobject_cast<QPlainTextEdit*>(viewer.Text1.View());
    QWidget* toolbar = viewer.Toolbar1.View();
    ASSERT_TRUE(memo && toolbar && toolbar->isVisible());
    ASSERT_TRUE(x::Click(memo, memo->rect().bottomRight() - QPoint(24, 12)));
    // The click below the last line puts the caret at the end.
    const QString text = viewer.Text1.Text();
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return viewer.Text1.HoldsWindowFocus() && viewer.Text1.SelStart() == text.size(); }, 2000));
    viewer.Text1.SetSelStart(0);
    viewer.Text1.SetSelLength(static_cast<int>(declaration.size()));

    Guard();
    const QPoint from = memo->viewport()->mapToGlobal(testsupport::PointOfCharacter(memo, 3).at);
    const QPoint above(from.x(),
                       std::min(memo->mapToGlobal(QPoint()).y() - 3, from.y() - QApplication::startDragDistance() - 2));
    const QPoint onto(from.x(), toolbar->mapToGlobal(toolbar->rect().center()).y());
    ASSERT_TRUE(x::DragAndDrop(from, {above, onto - QPoint(0, 2), onto}));
    EXPECT_TRUE(viewer.Text1.Text() == text);
    // End puts the caret at the end of the line, the selection gone.
    EXPECT_TRUE(x::KeyClickAfterPause(
        Qt::Key_End, {},
        [&] { return viewer.Text1.SelLength() == 0 && viewer.Text1.SelStart() == declaration.size(); }))
        << viewer.Text1.SelStart() << "+" << viewer.Text1.SelLength();
    EXPECT_TRUE(viewer.Text1.Text() == text) << viewer.Text1.Text().toStdString();
    EXPECT_FALSE(Broke()) << "a drag was still running";
}

} // namespace

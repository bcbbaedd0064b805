// The schema browser's hint dragged with the X server's own pointer, as the user drags it: its first line,
// selected, dragged quickly straight up onto the tree, which takes no text. The hint stays as it was and the
// window takes keys at once.
#include "schema/frm_sh.h"
#include "schema_fixture.h"
#include "support/user_mouse.h"
#include "support/x_input.h"

#include <QPlainTextEdit>
#include <QTest>
#include <memory>

namespace x = testsupport::x_input;

namespace {

class SchemaHintDrag : public testsupport::SchemaFolderTest {
protected:
    void SetUp() override {
        SchemaFolderTest::SetUp();
        if (!x::Available()) GTEST_SKIP() << "the X server's own pointer is needed";
    }
    void TearDown() override {
        SchemaFolderTest::TearDown();
        breaker.reset();
    }
    // From here on to the end of the teardown a drag or a box a fault leaves running is ended once the test's
    // own waits have run out.
    void Guard() { breaker = std::make_unique<testsupport::LoopBreaker>(10000); }
    bool Broke() const { return breaker && breaker->Fired(); }

    testsupport::ScopedPrompter prompts;
    std::unique_ptr<testsupport::LoopBreaker> breaker;
};

TEST_F(SchemaHintDrag, TheFirstLineDraggedUpOntoTheTreeStaysAndTheKeysWorkAtOnce) {
    CopyFixture(QStringLiteral("basic"));
    prompts->ExpectMsgBox(platform::vbOK, QStringLiteral("пропущены: Broken.xsd"));
    schema::FrmSH browser(nullptr);
    browser.Show(false);
    QWidget* window = browser.View();
    ASSERT_TRUE(window);
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window));
    auto* hint = qobject_cast<QPlainTextEdit*>(browser.Text1.View());
    QWidget* tree = browser.TreeView1.View();
    ASSERT_TRUE(hint && hint->isVisible() && tree && tree->isVisible());
    const QString text = browser.Text1.Text();
    const int firstLine = static_cast<int>(text.indexOf(QStringLiteral("\r\n")));
    ASSERT_GT(firstLine, 3);
    // A click into the hint puts the user there.
    ASSERT_TRUE(x::Click(hint, hint->rect().center()));
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return browser.Text1.HoldsWindowFocus() && browser.Text1.SelStart() > 0; }, 2000));
    browser.Text1.SetSelStart(0);
    browser.Text1.SetSelLength(firstLine);

    Guard();
    const QPoint from = hint->viewport()->mapToGlobal(testsupport::PointOfCharacter(hint, 3).at);
    const QPoint above(from.x(),
                       std::min(hint->mapToGlobal(QPoint()).y() - 3, from.y() - QApplication::startDragDistance() - 2));
    const QPoint onto = tree->mapToGlobal(tree->rect().center());
    ASSERT_TRUE(x::DragAndDrop(from, {above, onto - QPoint(4, 0), onto}));
    EXPECT_TRUE(browser.Text1.Text() == text);
    // Tab takes the user from the hint to the tree.
    EXPECT_TRUE(x::KeyClickAfterPause(Qt::Key_Tab, {}, [&] { return browser.TreeView1.HoldsWindowFocus(); }));
    EXPECT_TRUE(browser.Text1.Text() == text);
    EXPECT_FALSE(Broke()) << "a drag was still running";
}

} // namespace

/*
 * Tests of the schema browser's keyboard commands on its tree: Ctrl+F or the toolbar asks for a
 * text and selects the first node holding it, ignoring letter case, F3 walks on to later matches,
 * and past the last one the browser reports no match and then offers to start again. F2, F4 and
 * Ctrl+Insert copy the selected node's path, name or full text to the clipboard and show it in an
 * input box. Each test runs over a freshly loaded browser built on the "basic" fixture set, and
 * drives it by raising key events on the tree.
 */
#include "platform/clipboard.h"
#include "schema/frm_sh.h"
#include "schema_fixture.h"

namespace {

// The function keys are counted from F1, so F2 is one past it and F4 three past it.
constexpr int kF2 = platform::vbKeyF1 + 1, kF3 = platform::vbKeyF1 + 2, kF4 = platform::vbKeyF1 + 3;

// A browser over the fixture schema, loaded.
class SchemaSearchTest : public testsupport::SchemaFolderTest {
protected:
    void SetUp() override {
        SchemaFolderTest::SetUp();
        CopyFixture(QStringLiteral("basic"));
        // Loading the basic set reports Broken.xsd as a file it could not read, so this message
        // must be expected before Show runs the load.
        prompts->ExpectMsgBox(platform::vbOK, QStringLiteral("Broken.xsd"));
        browser = std::make_unique<schema::FrmSH>(nullptr);
        browser->Show(false);
        // The tree belongs to the browser, so this pointer is valid only until TearDown resets the
        // browser.
        tree = &browser->TreeView1;
    }
    void TearDown() override {
        browser.reset();
        SchemaFolderTest::TearDown();
    }
    void Key(int code, int shift = 0) { tree->RaiseKeyDown(code, shift); }
    QString Selected() const { return tree->SelectedItem() ? tree->SelectedItem()->Text() : QString(); }

    testsupport::ScopedPrompter prompts;
    std::unique_ptr<schema::FrmSH> browser;
    platform::TreeView* tree = nullptr;
};

TEST_F(SchemaSearchTest, CtrlFFindsAWordInAnyCaseAndF3GoesOnThenAsksToStartAgain) {
    // The tree's positions are 1-based, as SearchIndex is, so these positions can be compared with
    // it directly.
    std::vector<int> matches; // positions of the nodes whose text holds "Section"
    for (int i = 1; i <= tree->Count(); ++i) {
        if (tree->Item(i)->Text().contains(QStringLiteral("Section"))) matches.push_back(i);
    }
    // This count is case-sensitive, while the search below types "section" in lower case; finding
    // exactly these four nodes shows the search ignores case.
    ASSERT_EQ(matches.size(), 4u);

    prompts->ExpectInputBox(QStringLiteral("section"), QStringLiteral("Искать текст:"));
    Key('F', platform::vbCtrlMask);
    EXPECT_EQ(browser->SearchIndex, matches[0]);
    EXPECT_EQ(Selected(), "Section");
    // The found node is shown: its parents are expanded.
    EXPECT_TRUE(tree->SelectedItem()->Parent()->Expanded());
    Key(kF3);
    EXPECT_EQ(browser->SearchIndex, matches[1]);
    EXPECT_EQ(Selected(), "Type: tSection");
    // Shift+F3 still moves on, here to matches[2], so the next plain F3 reaches matches[3].
    Key(kF3, platform::vbShiftMask); // F3 acts whatever is held
    Key(kF3);
    EXPECT_EQ(browser->SearchIndex, matches[3]);
    EXPECT_TRUE(tree->SelectedItem()->Parent()->Parent()->Expanded());

    // No further match: the message and the index beyond the last node.
    prompts->ExpectMsgBox(platform::vbOK, QStringLiteral("Совпадений не обнаружено: section"));
    Key(kF3);
    // SearchIndex one past the node count marks that the search has run off the end of the tree.
    EXPECT_EQ(browser->SearchIndex, tree->Count() + 1);
    EXPECT_EQ(prompts->Shown().back().style, platform::vbInformation);
    // Then the question: Yes searches again from the second node on.
    prompts->ExpectMsgBox(platform::vbYes, QStringLiteral("Начать поиск с начала?"));
    Key(kF3);
    EXPECT_EQ(prompts->Shown().back().style, platform::vbQuestion | platform::vbYesNo);
    EXPECT_EQ(browser->SearchIndex, matches[0]);
    // No leaves the index and says there is no match.
    Key(kF3);
    Key(kF3);
    Key(kF3);
    prompts->ExpectMsgBox(platform::vbOK, QStringLiteral("Совпадений не обнаружено: section"));
    // This press passes the last match, giving the message and leaving the index at Count + 1.
    Key(kF3);
    prompts->ExpectMsgBox(platform::vbNo, QStringLiteral("Начать поиск с начала?"));
    prompts->ExpectMsgBox(platform::vbOK, QStringLiteral("Совпадений не обнаружено: section"));
    // With the index already past the end, F3 asks the question; the answer No brings the message
    // again and moves the index one further, from Count + 1 to Count + 2, while the selection
    // stays on the last match found.
    Key(kF3);
    EXPECT_EQ(browser->SearchIndex, tree->Count() + 2);
    EXPECT_EQ(Selected(), "Type: tSection");
}

TEST_F(SchemaSearchTest, AWordNoNodeHoldsIsSaid) {
    prompts->ExpectInputBox(QStringLiteral("нет такого"));
    prompts->ExpectMsgBox(platform::vbOK, QStringLiteral("Совпадений не обнаружено: нет такого"));
    Key('F', platform::vbCtrlMask);
    EXPECT_EQ(browser->SearchIndex, tree->Count() + 1);
    EXPECT_EQ(tree->SelectedItem(), nullptr);
}

TEST_F(SchemaSearchTest, AnEmptyTextSelectsTheFirstNodeAndF3ThenDoesNothing) {
    // A cancelled input box counts as an empty text, which matches the first node, the root.
    prompts->ExpectInputBox(std::nullopt);
    // The toolbar's search button runs the same search as Ctrl+F.
    browser->Toolbar1_ButtonClick(QStringLiteral("keyPoi"));
    EXPECT_EQ(Selected(), "NaturalObjectsToGKN");
    EXPECT_EQ(browser->SearchIndex, 1);
    Key(kF3);
    EXPECT_EQ(browser->SearchIndex, 1);
}

TEST_F(SchemaSearchTest, F2CopiesThePathF4TheNameCtrlInsertTheTextAndShiftF2Nothing) {
    tree->SetSelectedItem(NodeWithText(*tree, QStringLiteral("O Note")));
    const struct {
        int code, shift;
        const char* prompt;
        const char* text;
    } cases[] = {
        {kF2, 0, "Путь к узлу:", "NaturalObjectsToGKN/Package/Note"},
        {kF4, 0, "Имя узла:", "Note"},
        {platform::vbKeyInsert, platform::vbCtrlMask, "Имя узла / комментарий:", "O Note"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.prompt);
        // Clearing the clipboard first ensures the check below sees text written by this key
        // press.
        platform::ClipboardSetText(QString());
        // The answer typed into the box does not reach the clipboard: the check below still
        // expects the node's own text, which the box only offers as its default.
        prompts->ExpectInputBox(QStringLiteral("typed over"), QString::fromUtf8(c.prompt));
        Key(c.code, c.shift);
        EXPECT_EQ(prompts->Shown().back().defaultText, QString::fromUtf8(c.text));
        EXPECT_EQ(prompts->Shown().back().prompt, QString::fromUtf8(c.prompt));
        EXPECT_EQ(platform::ClipboardGetText(), QString::fromUtf8(c.text));
    }
    // Any other modifier on these keys, and Insert without Ctrl, must show no box at all.
    const size_t before = prompts->Shown().size();
    Key(kF2, platform::vbShiftMask);
    Key(kF4, platform::vbCtrlMask);
    Key(platform::vbKeyInsert, 0);
    EXPECT_EQ(prompts->Shown().size(), before);
}

} // namespace

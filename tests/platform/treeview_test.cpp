/*
 * Checks the tree control's model and the Qt tree view that shows it. The model places nodes by
 * their relationship to a relative, refuses taken keys and missing relatives, and removes whole
 * subtrees. Selection and expansion of parents raise events only on a real change. The view
 * mirrors the model even after changes made while hidden, and the user's expansion or choice in
 * the view comes back to the model.
 */
#include "gui_fixture.h"

#include "controls/form.h"
#include "controls/fields/imagelist.h"
#include "controls/fields/treeview.h"

#include <QTreeWidget>

using namespace platform;

namespace {

// Adds nothing to GuiTest, so each test starts from that fixture's setup.
class TreeViewTest : public GuiTest {};

// Flattens nodes to their keys in the given order, so a whole tree order compares as one list.
QStringList Keys(const std::vector<Node*>& nodes) {
    QStringList keys;
    for (Node* n : nodes) keys << n->Key();
    return keys;
}

TEST_F(TreeViewTest, NodesGoWhereTheirRelationshipSays) {
    TreeView tree("trV");
    // Trace: b, then a first gives a,b; a2 under a; a1 before a2; a15 after a1 gives a1,a15,a2; c
    // after b; a1x under a1. Tree order then walks each node before its children.
    ASSERT_TRUE(tree.Add({}, tvwLast, "b", "B"));
    ASSERT_TRUE(tree.Add({}, tvwFirst, "a", "A"));
    ASSERT_TRUE(tree.Add("a", tvwChild, "a2", "A2"));
    ASSERT_TRUE(tree.Add("a2", tvwPrevious, "a1", "A1"));
    ASSERT_TRUE(tree.Add("a1", tvwNext, "a15", "A15"));
    ASSERT_TRUE(tree.Add("b", tvwNext, "c", "C"));
    ASSERT_TRUE(tree.Add("a1", tvwChild, "a1x", "A1x"));
    EXPECT_EQ(Keys(tree.NodesInTreeOrder()), (QStringList{"a", "a1", "a1x", "a15", "a2", "b", "c"}));
    EXPECT_EQ(tree.Item("a1x")->Parent(), tree.Item("a1"));
    EXPECT_EQ(tree.Item("a1")->Root(), tree.Item("a"));
    // Only direct children count: a1, a15 and a2 give 3, and a1x under a1 is not included.
    EXPECT_EQ(tree.Item("a")->Children(), 3);
    EXPECT_EQ(tree.Item("a15")->Next(), tree.Item("a2"));
    // Previous and Next step among siblings of one level, so b's previous is a, not a2.
    EXPECT_EQ(tree.Item("b")->Previous(), tree.Item("a"));
    EXPECT_EQ(tree.Item("c")->Next(), nullptr);
    // Index is the order of adding.
    EXPECT_EQ(tree.Item(1)->Key(), "b");
    // Numbering starts at 1: b, added first, is Item(1), and a1x, added seventh, has Index 7.
    EXPECT_EQ(tree.Item("a1x")->Index(), 7);
}

TEST_F(TreeViewTest, TakenKeysAndMissingRelativesAddNothing) {
    TreeView tree;
    ASSERT_TRUE(tree.Add({}, tvwLast, "k", "one"));
    // A taken key returns nullptr and leaves the first node as it was, as does a relative key that
    // no node holds.
    EXPECT_EQ(tree.Add({}, tvwLast, "k", "two"), nullptr);
    EXPECT_EQ(tree.Add("missing", tvwChild, "x", "x"), nullptr);
    // An empty key is not checked for uniqueness, so both keyless nodes are added and the count is
    // k plus these two.
    EXPECT_TRUE(tree.Add({}, tvwLast, {}, "no key"));
    EXPECT_TRUE(tree.Add({}, tvwLast, {}, "no key either"));
    EXPECT_EQ(tree.Count(), 3);
}

TEST_F(TreeViewTest, RemovingANodeTakesItsSubtreeAndItsSelection) {
    TreeView tree;
    tree.Add({}, tvwLast, "r", "r");
    tree.Add("r", tvwChild, "c", "c");
    tree.Add("c", tvwChild, "g", "g");
    tree.Add({}, tvwLast, "s", "s");
    tree.SetSelectedItem(tree.Item("g"));
    // Removing c also drops its child g, leaving r and s; the selection on g, inside the removed
    // subtree, is cleared.
    EXPECT_TRUE(tree.Remove("c"));
    EXPECT_EQ(tree.Count(), 2);
    EXPECT_EQ(tree.Item("g"), nullptr);
    EXPECT_EQ(tree.SelectedItem(), nullptr);
    EXPECT_EQ(tree.Item("r")->Children(), 0);
    // The key is free again.
    EXPECT_TRUE(tree.Add("r", tvwChild, "c", "again"));
}

// Expected log: the first expansion of p fires; repeating it does not; leaf has no children, so
// only its flag is set. The second selection of leaf is no change. Toggling the expanded p
// collapses it, and the double click selects p before the dbl event.
TEST_F(TreeViewTest, EventsComeFromSelectionAndExpansionOfParents) {
    TreeView tree;
    QStringList log;
    tree.NodeClick = [&](Node& n) { log << "click " + n.Key(); };
    tree.Expand = [&](Node& n) { log << "expand " + n.Key(); };
    tree.Collapse = [&](Node& n) { log << "collapse " + n.Key(); };
    tree.DblClick = [&] { log << "dbl"; };
    tree.Add({}, tvwLast, "p", "p");
    tree.Add("p", tvwChild, "leaf", "leaf");
    tree.Item("p")->SetExpanded(true);
    tree.Item("p")->SetExpanded(true);    // no change, no event
    tree.Item("leaf")->SetExpanded(true); // no children: flag only
    tree.SetSelectedItem(tree.Item("leaf"));
    tree.SetSelectedItem(tree.Item("leaf"));
    tree.ToggleNode(tree.Item("p"));
    tree.DblClickNode(tree.Item("p"));
    EXPECT_EQ(log, (QStringList{"expand p", "click leaf", "collapse p", "click p", "dbl"}));
    EXPECT_TRUE(tree.Item("leaf")->Expanded());
}

TEST_F(TreeViewTest, TheViewShowsTheModelAndTheUsersExpansionReachesIt) {
    Form form("f");
    ImageList pictures;
    QPixmap red(16, 16);
    red.fill(Qt::red);
    pictures.Add(-1, "p", red);
    TreeView tree("trV");
    tree.SetContainer(&form);
    tree.Move(0, 0, 3000, 3000);
    tree.SetImageList(&pictures);
    tree.Add({}, tvwLast, "p", "Родитель", 1);
    tree.Add("p", tvwChild, "c", "Ребёнок", 0);
    tree.SetSelectedItem(tree.Item("c"));
    ASSERT_TRUE(ShowActive(form));
    auto* view = qobject_cast<QTreeWidget*>(tree.View());
    ASSERT_NE(view, nullptr);
    ASSERT_EQ(view->topLevelItemCount(), 1);
    QTreeWidgetItem* parent = view->topLevelItem(0);
    EXPECT_EQ(parent->text(0), "Родитель");
    EXPECT_FALSE(parent->icon(0).isNull());
    // The selected node lies in a collapsed parent: the view does not expand it on its own.
    EXPECT_FALSE(parent->isExpanded());

    int expanded = 0;
    tree.Expand = [&](Node&) { ++expanded; };
    // expandItem raises the view's expansion signal, which the control turns into its Expand event
    // and the node's flag.
    view->expandItem(parent); // as the user's click on the expand mark does
    EXPECT_EQ(expanded, 1);
    EXPECT_TRUE(tree.Item("p")->Expanded());
    // Selecting p first makes selecting c a real change again, and that change reaches the view's
    // current item.
    tree.SetSelectedItem(tree.Item("p"));
    tree.SetSelectedItem(tree.Item("c"));
    EXPECT_EQ(view->currentItem(), parent->child(0));

    // Changes made while the tree is hidden appear when it is shown again.
    tree.SetVisible(false);
    tree.Add({}, tvwLast, "q", "Второй");
    tree.Item("p")->SetText("Первый");
    tree.SetVisible(true);
    // Both the node added while hidden and the new text appear, and p keeps the expansion set by
    // the user above.
    ASSERT_EQ(view->topLevelItemCount(), 2);
    EXPECT_EQ(view->topLevelItem(0)->text(0), "Первый");
    EXPECT_TRUE(view->topLevelItem(0)->isExpanded());
    // A user's choice in the view selects the node.
    view->setCurrentItem(view->topLevelItem(1));
    EXPECT_EQ(tree.SelectedItem(), tree.Item("q"));
}

} // namespace

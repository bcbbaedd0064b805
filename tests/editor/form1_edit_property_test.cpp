// Random edit sequences over the shown main window, from a fixed seed: clicks into cells and fields,
// typing, the editors' keys, row commands, pastes, clears and undo, with random answers to the
// questions. After each step: a change of a field's value or of a cell marks the document modified, and
// no field or grid outside the step's target changed.
#include "editor/form1_user_edits_fixture.h"

#include "platform/clipboard.h"

#include <map>
#include <random>

using namespace editor;

namespace {

// Answers every question with one of its own buttons, at random; every other dialog is cancelled.
class RandomAnswers : public testsupport::ScriptedPrompter {
public:
    // Keeps a reference to the test's generator, so questions and steps draw from one sequence
    // that is reproduced by the seed. The generator must outlive the prompter.
    explicit RandomAnswers(std::mt19937& rng) : rng_(rng) {}
    // The low three bits of the style pick a set of buttons, and the answer is one of that set at
    // random. For example, style 4 answers Yes or No, and style 3 answers Yes, No or Cancel.
    // Values 6 and 7 are clamped to the last set so the table is never read past its end.
    int MsgBox(const QString&, int style, const QString&) override {
        static const std::vector<int> buttons[] = {{platform::vbOK},
                                                   {platform::vbOK, platform::vbCancel},
                                                   {3, 4, 5},
                                                   {platform::vbYes, platform::vbNo, platform::vbCancel},
                                                   {platform::vbYes, platform::vbNo},
                                                   {4, platform::vbCancel}};
        const std::vector<int>& b = buttons[std::min(style & 7, 5)];
        // Counts every question, for the final check that answers were actually drawn.
        ++asked;
        return b[rng_() % b.size()];
    }
    // Input boxes, file and folder dialogs and colour choices all return nothing, as if cancelled.
    std::optional<QString> InputBox(const QString&, const QString&, const QString&) override { return std::nullopt; }
    platform::FileDialogResult OpenFile(const platform::FileDialogRequest&) override { return {}; }
    platform::FileDialogResult SaveFile(const platform::FileDialogRequest&) override { return {}; }
    std::optional<QString> ChooseFolder(const QString&, const QString&) override { return std::nullopt; }
    std::optional<long> ChooseColor(long, const QString&) override { return std::nullopt; }
    int asked = 0;

private:
    std::mt19937& rng_;
};

class EditProperty : public testsupport::UserEditsTest {
protected:
    using Values = std::map<QString, QStringList>;

    // The values of the title tab's text and combo fields and the cells of its two tables.
    Values Snapshot() {
        // Each table contributes its row count first and then every cell from row 1 and column 1
        // on, skipping the fixed row and column. Inserted or deleted rows are therefore seen even
        // when the remaining cells look alike.
        Values v;
        for (const char* key : {"ТЛИзмененияТ", "XMLДопФайлы"}) {
            platform::FlexGrid& g = GridOf(key);
            QStringList& cells = v[QString::fromUtf8(key)];
            cells << QString::number(g.Rows());
            for (int r = 1; r < g.Rows(); ++r)
                for (int c = 1; c < g.Cols(); ++c) cells << g.TextMatrix(r, c);
        }
        for (int id : fields)
            if (platform::Control* c = form->Элемент(id, 0)) v[Defs().sI[id]] = QStringList{c->Text()};
        return v;
    }
    // The part of the window a control stands for: its grid or field key; empty for anything else.
    QString PartOf(const platform::Control* c) {
        // Null gives an empty part. For a cell editor, the part is the grid being edited
        // (FGIndex); otherwise it is the control's own number.
        if (!c) return {};
        if (IsEditor(c->Name)) return PartOfId(form->FGIndex());
        return PartOfId(form->ЭлементНомер(c));
    }
    QString PartOfId(int id) {
        // The field row is the id modulo 1000; for example, id 2003 gives row 3. Negative ids and
        // rows beyond the field count give an empty part.
        const int row = id % 1000;
        if (id < 0 || row >= Defs().FieldCount()) return {};
        return Defs().sI[row];
    }

    std::vector<int> fields;
};

TEST_F(EditProperty, EveryChangeMarksTheDocumentAndStaysWithinItsTarget) {
    NewDocument();
    ASSERT_TRUE(ShowOnTab(QStringLiteral("Титульный")));
    // Only text and combo fields of the title tab take part, and only those shown, enabled and not
    // locked, since those are the ones a click can reach.
    for (int row = 0; row < Defs().FieldCount(); ++row) {
        const QString& kind = Defs().sE[row];
        if (Defs().sR[row] != QStringLiteral("Титульный")) continue;
        if (kind != QStringLiteral("Текст") && kind != QStringLiteral("Комбо")) continue;
        platform::Control* c = form->Элемент(row, 0);
        if (c && c->View() && c->View()->isVisible() && c->Enabled() && !c->Locked()) fields.push_back(row);
    }
    ASSERT_GE(fields.size(), 2u);
    // A fixed seed makes every run take the same steps, so a failure log can be replayed.
    std::mt19937 rng(20261215);
    auto answers = std::make_unique<RandomAnswers>(rng);
    RandomAnswers* prompter = answers.get();
    // The previous prompter is returned and kept, to be put back at the end.
    std::unique_ptr<platform::Prompter> scripted = platform::ExchangePrompter(std::move(answers));
    // Returns a number from 0 to n-1.
    auto pick = [&rng](int n) { return static_cast<int>(rng() % static_cast<unsigned>(n)); };
    // Clipboard texts with tabs and CRLF span several cells when pasted into a grid.
    const QStringList clips{"v", "p\tq", "a\r\nb", "k\tl\r\n", "x\ty\r\nz\tw", "1,5"};
    const QStringList texts{"a", "b1", " - ", "1,5", "нет", "x y"};
    QStringList log;
    int steps = 0;
    // The run stops at the first failure so that its log stays the last one printed. Each sequence
    // has 1 to 4 steps.
    for (int sequence = 0; sequence < 1200 && !HasFailure(); ++sequence) {
        Saved();
        const int length = 1 + pick(4);
        for (int step = 0; step < length && !HasFailure(); ++step, ++steps) {
            // Focus and target are read before the action. The focused part is always allowed to
            // change, because typing and keys edit it.
            platform::Control* focus = form->ActiveControl();
            const bool editor = focus && IsEditor(focus->Name);
            const bool gridFocus = focus && focus->Name.startsWith(QStringLiteral("FG"));
            const bool cellEditor = editor && focus->Name != QStringLiteral("CmT");
            const QString target = PartOf(focus);
            QStringList allowed{target};
            QString action;
            const Values before = Snapshot();
            // Twelve outcomes: 0–1 click a cell, 2 click a field, 3–4 type, 5 move keys, 6 editing
            // keys, 7 paste, 8 a toolbar button, 9 select a block, 10 focus a grid, and 11 saves.
            switch (pick(12)) {
            case 0:
            case 1: { // a click into a cell: the cell left is committed and its grid normalised
                const bool files = pick(3) == 0;
                platform::FlexGrid& g = GridOf(files ? "XMLДопФайлы" : "ТЛИзмененияТ");
                if (!g.View() || !g.View()->isVisible()) break;
                // Rows are drawn only from those on screen: 2 in the files table and 5 in the
                // changes table. For example, a files table with 3 rows gives min(2,2) = 2, so row
                // 1 or 2.
                const int visible = files ? 2 : 5;
                const int row = 1 + pick(std::min(g.Rows() - 1, visible));
                const int col = 1 + pick(g.Cols() - 1);
                // Leaving a cell commits the one being edited, so the grid under edit may change
                // as well as the clicked grid.
                allowed << PartOfId(form->FGIndex()) << PartOf(&g);
                action = QStringLiteral("click %1 %2,%3").arg(PartOf(&g)).arg(row).arg(col);
                ClickCell(g, row, col);
                break;
            }
            case 2: { // a click into a field
                platform::Control* c = form->Элемент(fields[pick(static_cast<int>(fields.size()))], 0);
                if (!c || !c->View() || !c->View()->isVisible()) break;
                allowed << PartOfId(form->FGIndex()) << PartOf(c);
                action = QStringLiteral("click field ") + PartOf(c);
                QTest::mouseClick(c->View(), Qt::LeftButton, {}, QPoint(8, 8));
                QApplication::processEvents();
                break;
            }
            case 3:
            case 4: {
                const QString t = texts[pick(texts.size())];
                action = QStringLiteral("type '") + t + QLatin1Char('\'');
                // Text is typed only into a cell editor, a text field or a combo.
                if (focus && (editor || focus->Name.startsWith(QStringLiteral("Text")) ||
                              focus->Name.startsWith(QStringLiteral("Cm"))))
                    Type(t);
                break;
            }
            case 5: { // keys of the editors and the grid
                static const Qt::Key moves[] = {Qt::Key_Return, Qt::Key_Left, Qt::Key_Right, Qt::Key_Up, Qt::Key_Down};
                const Qt::Key key = moves[pick(5)];
                // Arrows in a combo choose from its list, whose first item may open the classifier search.
                if (!cellEditor && !gridFocus && key != Qt::Key_Return) break;
                // Return and arrows commit the cell editor, which may change the grid being
                // edited.
                allowed << PartOfId(form->FGIndex());
                action = QStringLiteral("key %1").arg(key);
                Key(key);
                break;
            }
            case 6: {
                static const std::pair<Qt::Key, Qt::KeyboardModifiers> keys[] = {{Qt::Key_Delete, Qt::NoModifier},
                                                                                 {Qt::Key_Backspace, Qt::NoModifier},
                                                                                 {Qt::Key_Insert, Qt::NoModifier},
                                                                                 {Qt::Key_Delete, Qt::ShiftModifier},
                                                                                 {Qt::Key_Z, Qt::ControlModifier}};
                // A focused grid mostly clears what it has selected.
                const auto [key, mods] = gridFocus && pick(2) ? keys[0] : keys[pick(5)];
                action = QStringLiteral("key %1 mods %2").arg(key).arg(mods.toInt());
                Key(key, mods);
                break;
            }
            case 7: {
                const QString clip = clips[pick(clips.size())];
                platform::ClipboardSetText(clip);
                // Tabs and CRLF are written as <T> and <CRLF> so each log entry stays on one line.
                action = QStringLiteral("Ctrl+V '") + QString(clip).replace('\t', "<T>").replace("\r\n", "<CRLF>") +
                         QLatin1Char('\'');
                // Pastes with Ctrl or Shift, using either V or Insert.
                Key(pick(2) ? Qt::Key_V : Qt::Key_Insert, pick(2) ? Qt::ControlModifier : Qt::ShiftModifier);
                break;
            }
            case 8: {
                static const char* buttons[] = {"Вставить строку", "Удалить строку", "Вставить (Ctrl+V)", "Отменить",
                                                "Копировать"};
                const QString b = QString::fromUtf8(buttons[pick(5)]);
                // The clipboard is filled first so a paste button has something to insert.
                platform::ClipboardSetText(clips[pick(clips.size())]);
                action = QStringLiteral("button ") + b;
                PressButton(b);
                break;
            }
            case 9: { // Shift+Down in a focused grid selects a block
                if (!gridFocus) break;
                action = QStringLiteral("Shift+Down");
                Key(Qt::Key_Down, Qt::ShiftModifier);
                break;
            }
            case 10: { // the grid itself takes the focus, as Tab gives it
                platform::FlexGrid& g = GridOf(pick(2) ? "XMLДопФайлы" : "ТЛИзмененияТ");
                action = QStringLiteral("focus ") + PartOf(&g);
                allowed << PartOfId(form->FGIndex());
                g.SetFocus();
                QApplication::processEvents();
                // Often with a block selected at once, ready for a clear or a paste.
                if (pick(2)) {
                    action += QStringLiteral(" Shift+Down");
                    Key(Qt::Key_Down, Qt::ShiftModifier);
                }
                break;
            }
            default:
                action = QStringLiteral("save");
                Saved();
                break;
            }
            // Only the last 12 actions are kept, enough to show how a failing step was reached.
            log << action + QStringLiteral(" [focus ") + (focus ? focus->Name : QString()) + QStringLiteral(" on ") +
                       target + QLatin1Char(']');
            if (log.size() > 12) log.removeFirst();
            const Values after = Snapshot();
            // Every part whose values differ must come with NoSave set and must be among the
            // allowed parts.
            for (const auto& [part, values] : after) {
                if (values == before.at(part)) continue;
                EXPECT_TRUE(Flags().NoSave)
                    << "step " << steps << ": " << part.toStdString() << " changed and the document is not marked\n"
                    << log.join(QLatin1Char('\n')).toStdString();
                EXPECT_TRUE(allowed.contains(part))
                    << "step " << steps << ": " << part.toStdString() << " changed outside the target\n"
                    << log.join(QLatin1Char('\n')).toStdString();
            }
        }
    }
    const int asked = prompter->asked;
    // Puts the original prompter back, which also releases RandomAnswers.
    platform::ExchangePrompter(std::move(scripted));
    // 1200 sequences averaging 2.5 steps give about 3000 steps, so fewer than 2000 means the run
    // ended early.
    EXPECT_GT(steps, 2000);
    EXPECT_GT(asked, 0) << "the questions were answered";
}

} // namespace

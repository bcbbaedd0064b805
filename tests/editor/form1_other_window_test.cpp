// Another window takes the keys while the user is in a field: the symbol picker, the classifier search,
// a window of another program. The field is not left meanwhile: it keeps its text, caret and selection,
// and the symbol goes in at the caret in place of the selection. A save, an export and printing read
// the field the user is still in as left: what they write is cleaned, while the field keeps what was typed.
#include "dialogs/classifier_filler.h"
#include "dialogs/frm_sim.h"
#include "dialogs/small_dialogs.h"
#include "document/instance_state.h"
#include "document/print_commands.h"
#include "editor/edit_commands.h"
#include "form1_editing_fixture.h"
#include "platform/printer.h"
#include "xml/export.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

using editor::Defs;
using editor::Flags;

constexpr int kPlusMinus = 2; // "Плюс-минус" in the picker's list

class OtherWindowKeys : public testsupport::EditingTest {
protected:
    void SetUp() override {
        EditingTest::SetUp();
        NewDocument();
        form->bezvopr = -1;
        ASSERT_TRUE(ShowOnTab(QStringLiteral("Титульный")));
    }
    void TearDown() override {
        dialogs::SetModalShower(nullptr);
        dialogs::SetClassifierSearchWindow(nullptr);
        EditingTest::TearDown();
    }
    static bool Activate(QWidget* w) {
        w->activateWindow();
        QApplication::setActiveWindow(w);
        return QTest::qWaitForWindowActive(w);
    }
    bool Reactivate() { return Activate(form->View()); }
    // The user gives the field the focus and types "abc 12 "; then the caret or the selection is put where
    // given.
    platform::Control* TypeInto(const char* key, int selStart = -1, int selLength = 0,
                                const QString& typed = QStringLiteral("abc 12 ")) {
        platform::Control* field = Field(key);
        if (!field || !field->SetFocus()) return nullptr;
        QApplication::processEvents();
        Type(typed);
        if (auto* box = dynamic_cast<platform::TextBox*>(field); box && selStart >= 0) {
            box->SetSelStart(selStart);
            box->SetSelLength(selLength);
        }
        return field;
    }
    static void Type(const QString& keys) { QTest::keyClicks(QApplication::focusWidget(), keys); }
    // The picker shown as the program shows it, modal; the symbol chosen with OK, or Отмена when none.
    void PickerAnswers(int symbol) {
        dialogs::SetModalShower([symbol](platform::Form& window) {
            // The answer is given inside the picker's own loop, and never once the picker has gone.
            const QObject shown;
            QTimer::singleShot(0, &shown, [&window, symbol] {
                auto& picker = dynamic_cast<dialogs::frmSim&>(window);
                EXPECT_TRUE(Activate(picker.View()));
                if (symbol < 0) {
                    picker.CancelButton_Click();
                    return;
                }
                picker.List1.SetListIndex(symbol);
                picker.OKButton_Click();
            });
            window.Show(true);
        });
    }
};

const char* const kFields[] = {"ТЛОтметки", "XMLВложПапка"};

TEST_F(OtherWindowKeys, TheSymbolGoesInAtTheCaretInPlaceOfTheSelection) {
    struct Case {
        int selStart, selLength;
        const char* expected;
    };
    const Case cases[] = {{-1, 0, "abc 12 ±"}, {3, 0, "abc± 12 "}, {4, 2, "abc ± "}};
    for (const char* key : kFields)
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(key) + " " + c.expected);
            platform::Control* field = TypeInto(key, c.selStart, c.selLength);
            ASSERT_NE(field, nullptr);
            PickerAnswers(kPlusMinus);
            form->RunButtonCommand(QStringLiteral("keySim"));
            EXPECT_EQ(field->Text(), QString::fromUtf8(c.expected));
            ASSERT_TRUE(Reactivate());
            EXPECT_EQ(QApplication::focusWidget(), field->View());
            EXPECT_EQ(form->ActiveControl(), field);
            field->SetText(QString());
        }
}

// The symbol picker called off, a window of another program, the classifier search called off: the next
// key goes where the caret was.
TEST_F(OtherWindowKeys, AfterAnotherWindowTheNextKeyGoesWhereTheCaretWas) {
    const std::vector<std::pair<const char*, std::function<void()>>> windows = {
        {"the symbol picker called off",
         [this] {
             PickerAnswers(-1);
             form->RunButtonCommand(QStringLiteral("keySim"));
         }},
        {"a window of another program",
         [] {
             QWidget other;
             other.resize(300, 200);
             other.show();
             EXPECT_TRUE(Activate(&other));
         }},
    };
    for (const char* key : kFields)
        for (const auto& [name, otherWindow] : windows) {
            SCOPED_TRACE(std::string(key) + " after " + name);
            platform::Control* field = TypeInto(key);
            ASSERT_NE(field, nullptr);
            otherWindow();
            ASSERT_TRUE(Reactivate());
            EXPECT_EQ(QApplication::focusWidget(), field->View());
            Type(QStringLiteral("x"));
            EXPECT_EQ(field->Text(), QStringLiteral("abc 12 x"));
            field->SetText(QString());
        }
}

// The classifier search called off: the combo keeps the text typed, with the caret or the selection the
// user left in it, and the next key goes there.
TEST_F(OtherWindowKeys, AClassifierSearchCalledOffLeavesTheComboAsTheUserLeftIt) {
    const int row = FirstOfKind("Комбо");
    ASSERT_GE(row, 0);
    ASSERT_TRUE(ShowOnTab(Defs().sR[row]));
    auto* combo = dynamic_cast<platform::ComboBox*>(form->Элемент(row, 0));
    ASSERT_NE(combo, nullptr);
    Defs().idCS[row] = QStringLiteral("dRegions");
    combo->Clear();
    for (const char* item : {"Найти...", "Москва", "Тверь"}) combo->AddItem(QString::fromUtf8(item));
    // The search window, shown for real and called off.
    dialogs::SetClassifierSearchWindow([](const QString&, const editor::Definitions*) {
        platform::Form search("frmClsf");
        search.Move(0, 0, 4000, 3000);
        // Called off inside the window's own loop, and never once the window has gone.
        const QObject shown;
        QTimer::singleShot(0, &shown, [&search] {
            EXPECT_TRUE(Activate(search.View()));
            editor::Dialogs().DialogResult = false;
            search.Hide();
        });
        search.Show(true);
    });
    ASSERT_TRUE(combo->SetFocus());
    QApplication::processEvents();
    struct Case {
        const char* name;
        int left;       // times Left is pressed after typing
        bool withShift; // ... with Shift held, selecting
        const char* expected;
    };
    const Case cases[] = {{"caret at the end", 0, false, "abc 12 x"},
                          {"caret inside", 3, false, "abc x12 "},
                          {"a part selected", 3, true, "abc x"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Type(QStringLiteral("abc 12 "));
        for (int i = 0; i < c.left; ++i)
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Left,
                            c.withShift ? Qt::ShiftModifier : Qt::NoModifier);
        combo->ChooseItem(0);
        ASSERT_TRUE(Reactivate());
        EXPECT_EQ(QApplication::focusWidget(), combo->View());
        Type(QStringLiteral("x"));
        EXPECT_EQ(combo->Text(), QString::fromUtf8(c.expected));
        combo->SetText(QString());
    }
}

// A field left by a click on another field is cleaned, as ever.
TEST_F(OtherWindowKeys, AFieldLeftForAnotherFieldIsStillCleaned) {
    platform::Control* field = TypeInto("XMLВложПапка");
    ASSERT_NE(field, nullptr);
    platform::Control* other = Field("ТЛОтметки");
    QTest::mouseClick(other->View(), Qt::LeftButton);
    EXPECT_EQ(form->ActiveControl(), other);
    EXPECT_EQ(field->Text(), QStringLiteral("abc 12"));
}

// The user is still in "Особые отметки", "abc  12 " typed, when the document is saved, exported or printed:
// what is written is the value cleaned as leaving the field cleans it, while the field keeps what was typed.
TEST_F(OtherWindowKeys, ASaveAnExportAndAPrintReadTheFieldTheUserIsInAsLeft) {
    const QString folder = HomePath() + QStringLiteral("/out");
    ASSERT_TRUE(QDir().mkpath(folder));
    const auto fileText = [](const QString& path) {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? QString::fromLatin1(file.readAll()) : QString();
    };
    const std::vector<std::pair<const char*, std::function<QString()>>> writers = {
        {"save",
         [&] {
             const QString path = folder + QStringLiteral("/doc.qdx");
             form->TextFile.SetText(path);
             form->SaveCommand(false, true);
             return fileText(path);
         }},
        {"export",
         [&] {
             const xml::ExportResult r = xml::ExportDocument(*form, true);
             return r.Written ? fileText(r.FilePath) : QString();
         }},
        {"print",
         [&] {
             const QString pdf = folder + QStringLiteral("/print.pdf");
             platform::SetPrintTargetChooser([pdf](platform::PrintTarget& t) {
                 t.OutputFile = pdf;
                 return true;
             });
             document::Instances().SetPrinted(1, editor::НомерРаздела(QStringLiteral("Титульный")), true);
             const bool printed = document::PrintSections(*form, true);
             platform::SetPrintTargetChooser(nullptr);
             QProcess text;
             text.start(QStringLiteral("pdftotext"), {QStringLiteral("-raw"), pdf, QStringLiteral("-")});
             text.waitForFinished();
             return printed ? QString::fromUtf8(text.readAllStandardOutput()) : QString();
         }},
    };
    for (const auto& [name, write] : writers) {
        SCOPED_TRACE(name);
        platform::Control* field = TypeInto("ТЛОтметки", -1, 0, QStringLiteral("abc  12 "));
        ASSERT_NE(field, nullptr);
        const QString written = write();
        EXPECT_TRUE(written.contains(QStringLiteral("abc 12"))) << written.toStdString();
        EXPECT_FALSE(written.contains(QStringLiteral("abc  12"))) << written.toStdString();
        EXPECT_EQ(field->Text(), QStringLiteral("abc  12 "));
        // The user is still in the field, the caret where it was.
        EXPECT_EQ(QApplication::focusWidget(), field->View());
        Type(QStringLiteral("x"));
        EXPECT_EQ(field->Text(), QStringLiteral("abc  12 x"));
        field->SetText(QString());
    }
}

} // namespace

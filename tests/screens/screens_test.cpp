// Every window and dialog of the program as its user reads it: opened offscreen at its default size and
// at its smallest, no text of a label, button, check box, frame title, tab or caption is cut and no shown
// control covers another (see legibility.h). With ZELENTAR_SCREENSHOT naming a folder, each window is
// saved there as a picture at both sizes.
#include "legibility.h"

#include "address/frm_adres.h"
#include "address/kladr_fixture.h"
#include "dialogs/folder_pickers.h"
#include "dialogs/frm_clsf.h"
#include "dialogs/frm_editor.h"
#include "dialogs/frm_font.h"
#include "dialogs/frm_input.h"
#include "dialogs/frm_join_dial.h"
#include "dialogs/frm_sim.h"
#include "dialogs/frm_ur_dial.h"
#include "document/instance_state.h"
#include "document/print_commands.h"
#include "editor/editor_state.h"
#include "editor/lookups.h"
#include "platform/app.h"
#include "platform/printer.h"
#include "platform/progress_window.h"
#include "platform/prompter_qt.h"
#include "platform/settings_store.h"
#include "schema/frm_sh.h"
#include "startup/program_names.h"
#include "startup/splash.h"
#include "subdoc/subdoc_window_fixture.h"
#include "support/source_paths.h"
#include "support/form1_tabs_fixture.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QInputDialog>
#include <QPrintDialog>
#include <QPrinter>
#include <QProgressDialog>
#include <QScreen>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// Builds a QString from UTF-8, so the Cyrillic names and captions below keep their characters.
QString S(const char* utf8) {
    return QString::fromUtf8(utf8);
}

// Saves the window when screenshots are asked for: its own picture, and the whole screen under a real X
// server (the window's frame and title bar as the window manager draws them).
void Shoot(QWidget* window, const QString& name) {
    // With the variable unset or empty, no files are written, and the check runs the same either
    // way.
    const QString folder = qEnvironmentVariable("ZELENTAR_SCREENSHOT");
    if (folder.isEmpty()) return;
    QDir().mkpath(folder);
    window->grab().save(folder + QLatin1Char('/') + name + QStringLiteral(".png"));
    // The whole screen is grabbed only under the xcb platform. The 300 ms wait processes events
    // first.
    if (QGuiApplication::platformName() == QStringLiteral("xcb")) {
        QTest::qWait(300);
        if (QScreen* screen = QGuiApplication::primaryScreen())
            screen->grabWindow(0).save(folder + QLatin1Char('/') + name + QStringLiteral("-screen.png"));
    }
}

// The problems of a shown window at its default size and at its smallest; the window keeps its
// default size afterwards.
QStringList ProblemsAtBothSizes(QWidget* window, const QString& name) {
    QStringList problems;
    // A missing window yields a single problem instead of a crash, so the test still fails with a
    // readable message.
    if (!window) return {name + S(": no window")};
    // A window that is not yet visible is shown, and events are processed before measuring, so
    // layouts give the controls their final geometry.
    if (!window->isVisible()) window->show();
    QApplication::processEvents();
    for (const QString& p : testsupport::LegibilityProblems(window)) problems << name + S(" (default size): ") + p;
    Shoot(window, name);
    const QSize normal = window->size();
    // For each dimension, the smallest size is the larger of minimumSize and, when the window has
    // a layout, minimumSizeHint. An empty size, with either side zero, is reported and no
    // shrinking is tried.
    QSize smallest = window->minimumSize();
    if (window->layout()) smallest = smallest.expandedTo(window->minimumSizeHint());
    if (smallest.isEmpty()) problems << name + S(": the window has no smallest size and can be shrunk to nothing");
    // When the smallest size equals the default one, the second pass would repeat the first, so it
    // is skipped.
    if (smallest != normal && !smallest.isEmpty()) {
        window->resize(smallest);
        QApplication::processEvents();
        for (const QString& p : testsupport::LegibilityProblems(window)) problems << name + S(" (smallest): ") + p;
        Shoot(window, name + S("-smallest"));
        // The window is put back to its default size, so later checks and tests see it as they
        // opened it.
        window->resize(normal);
        QApplication::processEvents();
    }
    return problems;
}

// The do/while(0) makes the macro a single statement. All the problems are joined into the failure
// message, one per line.
#define EXPECT_LEGIBLE(window, name)                                                                                   \
    do {                                                                                                               \
        const QStringList problems = ProblemsAtBothSizes(window, name);                                                \
        EXPECT_TRUE(problems.isEmpty()) << problems.join(QLatin1Char('\n')).toStdString();                             \
    } while (0)

// ---- the main editor ----

class MainWindowScreens : public testsupport::Form1TabsTest {};

TEST_F(MainWindowScreens, EveryTabIsLegible) {
    // The tabs are numbered from 1, and each is selected and laid out before the main view is
    // checked.
    for (int i = 1; i <= form().TS1.Count(); ++i) {
        SelectTab(i);
        QApplication::processEvents();
        EXPECT_LEGIBLE(form().View(), S("Главное окно, закладка ") + form().TS1.Item(i)->Caption());
    }
}

TEST_F(MainWindowScreens, PrintSelectionIsLegible) {
    dialogs::frmUrDial window;
    window.Form_Load();
    window.Show(false);
    EXPECT_LEGIBLE(window.View(), S("Выбор разделов для печати"));
}

TEST_F(MainWindowScreens, SymbolFontAndSectionPickersAreLegible) {
    dialogs::frmSim symbols;
    symbols.Form_Load();
    symbols.Show(false);
    EXPECT_LEGIBLE(symbols.View(), S("Вставка символа"));
    // This dialog has neither a minimize nor a maximize button, which also gives its caption the
    // smaller title-bar allowance in the check.
    EXPECT_FALSE(symbols.View()->windowFlags() & (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint));

    dialogs::frmFont fonts;
    fonts.FontNames = {S("Times New Roman"), S("DejaVu Sans")};
    fonts.Form_Load();
    fonts.Show(false);
    EXPECT_LEGIBLE(fonts.View(), S("Выбор шрифта"));

    editor::Dialogs().DialogChoice = 2;
    dialogs::frmInput input;
    input.Form_Load();
    input.SetCaption(S("Копировать все поля из раздела..."));
    input.Frame6.SetCaption(S("Выберите раздел из списка:"));
    input.Est.AddItem(S("Физлицо (2)"));
    input.Show(false);
    EXPECT_LEGIBLE(input.View(), S("Выбор раздела"));
}

TEST_F(MainWindowScreens, JoinWindowIsLegible) {
    const QString folder = Home() + S("/Документы");
    ASSERT_TRUE(QDir().mkpath(folder));
    form().TextFile.SetText(folder + S("/Заявка"));
    // Adds two person sections, so the print command produces two PDF files for the join dialog to
    // list.
    for (int i = 0; i < 2; ++i) form().ДобавитьРаздел(person, true);
    // Both instances printed to PDF by the print command, under the names it gives them.
    document::SectionInstanceState& st = document::Instances();
    // Clears every print flag and then marks only instances 1 and 2 of the person section, so
    // exactly those two are printed.
    for (auto& row : st.PrintFlags) row.fill(false);
    st.SetPrinted(1, Section(person), true);
    st.SetPrinted(2, Section(person), true);
    // The chooser accepts the print target without asking. It is reset whatever PrintSections
    // returns.
    platform::SetPrintTargetChooser([](platform::PrintTarget&) { return true; });
    const bool printed = document::PrintSections(form(), true);
    platform::SetPrintTargetChooser(nullptr);
    ASSERT_TRUE(printed);
    dialogs::frmJoinDial window;
    window.sdir = platform::AppFolder() + S("/") + startup::Names().DocumentsFolder;
    window.sfl = S("Заявка");
    window.Form_Load();
    // The dialog must find both printed files, the second named after its document, section and
    // instance number.
    ASSERT_EQ(window.BoxCount(), 2);
    EXPECT_EQ(window.Ch1.at(1)->Caption(), S("Заявка Физлицо 2.pdf"));
    window.Show(false);
    EXPECT_LEGIBLE(window.View(), S("Соединение документов"));
}

TEST_F(MainWindowScreens, AddressDialogIsLegibleWithAndWithoutAClassifier) {
    // The classifier path points to the small fixture store in one pass and to a missing file in
    // the other. DatabaseOpen must follow it before the dialog is checked.
    for (const bool classifier : {true, false}) {
        form()
            .Элемент(editor::НомерЗакладки(S("ПутьККладр")), 0)
            ->SetText(classifier ? testsupport::SmallKladrStore() : Home() + S("/none.sqlite"));
        address::frmAdres dialog;
        dialog.isOwner = S("Физлицо");
        dialog.MainEditor = &form();
        dialog.Show(false);
        EXPECT_EQ(dialog.DatabaseOpen, classifier);
        EXPECT_LEGIBLE(dialog.View(), classifier ? S("Адрес с классификатором") : S("Адрес без классификатора"));
        dialog.Hide();
    }
}

// ---- the other windows ----

class WindowScreens : public testsupport::EditorTest {};

TEST_F(WindowScreens, SplashIsLegible) {
    startup::frmSplash splash(60000);
    splash.Show(false);
    EXPECT_LEGIBLE(splash.View(), S("Заставка"));
}

TEST_F(WindowScreens, ClassifierSearchIsLegible) {
    editor::Dialogs().ChosenValue = S("dDocs");
    dialogs::frmClsf window;
    window.SetCaption(S("Найти: Вид документа"));
    window.Show(false);
    EXPECT_LEGIBLE(window.View(), S("Поиск по классификатору"));
}

TEST_F(WindowScreens, ViewerIsLegible) {
    dialogs::frmEditor viewer;
    viewer.Show(false);
    viewer.Text1.SetText(S("Ошибка: 1. Не заполнено поле.\r\nПредупреждение: 1. Проверьте адрес."));
    EXPECT_LEGIBLE(viewer.View(), S("Просмотр"));
}

TEST_F(WindowScreens, SchemaBrowserIsLegible) {
    const QString xml = platform::AppFolder() + S("/xml") + startup::Names().ProjectCode;
    QDir().mkpath(xml);
    const QDir source(testsupport::FixturePath(S("schema/basic")));
    for (const QString& file : source.entryList(QDir::Files)) {
        // Broken.xsd is left out of the copy, so the browser opens on readable schemas only.
        if (file != S("Broken.xsd")) {
            ASSERT_TRUE(QFile::copy(source.filePath(file), xml + QLatin1Char('/') + file));
        }
    }
    schema::FrmSH browser(nullptr);
    browser.Show(false);
    EXPECT_LEGIBLE(browser.View(), S("Схема XSD"));
}

TEST_F(WindowScreens, DrivePickerIsLegible) {
    // The drive lister returns two fixed folders while the picker is checked, and it is reset
    // afterwards.
    dialogs::SetDriveLister([] { return QStringList{S("/"), S("/home")}; });
    dialogs::frmDrive picker;
    picker.Show(false);
    EXPECT_LEGIBLE(picker.View(), S("Выбор диска"));
    dialogs::SetDriveLister(nullptr);
}

TEST_F(WindowScreens, StandardDialogsAreLegible) {
    // Each standard dialog is built by the same helper the program uses, and it is checked at both
    // sizes like the program's own windows.
    std::unique_ptr<QInputDialog> password =
        platform::MakeInputDialog(S("Введите пароль к ключу:"), platform::AppTitle(), {}, true);
    EXPECT_LEGIBLE(password.get(), S("Пароль"));
    std::unique_ptr<QInputDialog> input =
        platform::MakeInputDialog(S("Путь к схеме:"), platform::AppTitle(), S("/tmp"), false);
    EXPECT_LEGIBLE(input.get(), S("Ввод"));
    std::unique_ptr<QFileDialog> folders = platform::MakeFolderDialog(S("Выберите папку:"), {});
    EXPECT_LEGIBLE(folders.get(), S("Выбор папки"));
    QPrinter printer;
    QPrintDialog print(&printer);
    EXPECT_LEGIBLE(&print, S("Печать"));
    platform::ProgressWindow progress({}, S("Импорт классификатора..."));
    EXPECT_LEGIBLE(progress.Window(), S("Ход работы"));
    // The progress window is hidden explicitly, since it stays open after the check.
    progress.Window()->hide();
}

// ---- the second editor ----

class SecondEditorScreens : public testsupport::SubdocTest {};

TEST_F(SecondEditorScreens, EverySectionOfTheTestDefinitionsIsLegible) {
    // Each section named in the catalogue is opened in the second editor, checked, and hidden
    // before the next one opens.
    for (const QString& section : subdoc::Catalogue().SectionKeys) {
        subdoc::frmMDMulti& w = Open(section);
        QApplication::processEvents();
        EXPECT_LEGIBLE(w.View(), S("Второй редактор, ") + section);
        w.Hide();
    }
}

} // namespace

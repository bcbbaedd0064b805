// The program as it starts and ends, with a user at its window: after the start it clicks into the first text
// field of the main window, presses the toolbar button "Вставить символ", keeps "Корень" and presses OK in the
// symbol picker, then closes the main window and answers "Нет" to the question to save. The program then ends
// through its own exit, with the destructors of its program-wide values.
//
// Its main is the program's own and links the libraries as the program does. It ends with status 0 when the
// program ends cleanly; 3 when a step could not be done (the window, field, button or question was not there, or
// the field did not receive the token) within 30 seconds.
#include "editor/form1.h"
#include "startup/start.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <cstdio>
#include <cstdlib>

namespace {

enum class Step { WaitForWindow, ClickField, WaitForPicker, CheckToken, WaitForQuestion, Done };

struct Robot {
    Step step = Step::WaitForWindow;
    QPointer<QLineEdit> field;
    QElapsedTimer clock;
};

Robot& TheRobot() {
    static Robot robot;
    return robot;
}

void Fail(const char* what) {
    std::fprintf(stderr, "symbol_then_exit: %s\n", what);
    std::fflush(stderr);
    std::_Exit(3);
}

// Runs an action that may open a modal window after the current event, so that the next look still comes.
void Later(std::function<void()> action) {
    QTimer::singleShot(0, qApp, std::move(action));
}

QWidget* MainView() {
    editor::Form1* form = editor::MainForm();
    return form ? form->View() : nullptr;
}

template <class Button> Button* ButtonNamed(QWidget* window, const QString& text) {
    if (!window) return nullptr;
    for (Button* b : window->findChildren<Button*>()) {
        if (b->isVisible() && (b->text() == text || b->toolTip() == text)) return b;
    }
    return nullptr;
}

void Look() {
    Robot& robot = TheRobot();
    if (robot.clock.elapsed() > 30000) Fail("a step did not come in time");
    QWidget* main = MainView();
    QWidget* modal = QApplication::activeModalWidget();
    switch (robot.step) {
    case Step::WaitForWindow:
        if (main && main->isVisible() && !modal) robot.step = Step::ClickField;
        break;
    case Step::ClickField: {
        for (QLineEdit* edit : main->findChildren<QLineEdit*>()) {
            if (edit->isVisible() && edit->isEnabled() && !edit->isReadOnly()) {
                robot.field = edit;
                break;
            }
        }
        if (!robot.field) Fail("no text field on the first tab");
        QTest::mouseClick(robot.field, Qt::LeftButton);
        QToolButton* symbol = ButtonNamed<QToolButton>(main, QStringLiteral("Вставить символ"));
        if (!symbol) Fail("no button \"Вставить символ\"");
        robot.step = Step::WaitForPicker;
        Later([symbol] { QTest::mouseClick(symbol, Qt::LeftButton); });
        break;
    }
    case Step::WaitForPicker:
        if (modal && modal->windowTitle() == QStringLiteral("Вставка символа")) {
            QPushButton* ok = ButtonNamed<QPushButton>(modal, QStringLiteral("OK"));
            if (!ok) Fail("no OK in the symbol picker");
            robot.step = Step::CheckToken;
            Later([ok] { QTest::mouseClick(ok, Qt::LeftButton); });
        }
        break;
    case Step::CheckToken:
        if (modal) break;
        if (!robot.field || !robot.field->text().contains(QStringLiteral("<sqrt>")))
            Fail("the field did not get \"<sqrt>\"");
        robot.step = Step::WaitForQuestion;
        Later([main] { main->close(); });
        break;
    case Step::WaitForQuestion:
        if (auto* box = qobject_cast<QMessageBox*>(modal)) {
            QPushButton* no = ButtonNamed<QPushButton>(box, QStringLiteral("Нет"));
            if (!no) Fail("no \"Нет\" in the question");
            robot.step = Step::Done;
            Later([no] { QTest::mouseClick(no, Qt::LeftButton); });
        }
        break;
    case Step::Done:
        return;
    }
    QTimer::singleShot(50, qApp, Look);
}

void StartRobot() {
    TheRobot().clock.start();
    QTimer::singleShot(50, qApp, Look);
}

} // namespace

Q_COREAPP_STARTUP_FUNCTION(StartRobot)

int main(int argc, char** argv) {
    return startup::RunProgram(argc, argv);
}

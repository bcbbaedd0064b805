// Another program on the same X screen: a window with a line of text, all of it selected, which a test drags out
// with the X server's pointer and drops onto a window of its own. Started with the point of the screen where its
// window goes and the text. It writes a line to its output for each of these:
//   "ready X Y"    the text is shown selected; X Y is a point of the screen inside it;
//   "pressed"      the left button went down on the window's text;
//   "ended TEXT"   a drag out of the text came to its end, and TEXT is what the window then holds.
// A line "select TEXT" on its input puts that text in, all of it selected, and brings "ready" again. It ends when
// its input closes.
#include <QApplication>
#include <QFile>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QSocketNotifier>
#include <QTimer>
#include <QWindow>
#include <cstdio>
#include <unistd.h>

namespace {

void Say(const QString& line) {
    std::fputs(line.toUtf8().append('\n').constData(), stdout);
    std::fflush(stdout);
}

class Source : public QPlainTextEdit {
public:
    void Select(const QString& text) {
        setPlainText(text);
        QTextCursor all = textCursor();
        all.setPosition(0);
        all.setPosition(static_cast<int>(text.size()), QTextCursor::KeepAnchor);
        setTextCursor(all);
        repaint();
        QTextCursor first = all, second = all;
        first.setPosition(0);
        second.setPosition(1);
        const QPoint in((cursorRect(first).center().x() + cursorRect(second).center().x()) / 2,
                        cursorRect(first).center().y());
        const QPoint global = viewport()->mapToGlobal(in);
        Say(QStringLiteral("ready %1 %2").arg(global.x()).arg(global.y()));
    }

protected:
    void mousePressEvent(QMouseEvent* e) override {
        QPlainTextEdit::mousePressEvent(e);
        if (e->button() == Qt::LeftButton) Say(QStringLiteral("pressed"));
    }
    // A drag runs inside the handling of the move that starts it, and its own loop takes the release of the button.
    void mouseMoveEvent(QMouseEvent* e) override {
        const bool held = e->buttons() & Qt::LeftButton;
        QPlainTextEdit::mouseMoveEvent(e);
        if (held && !(QGuiApplication::mouseButtons() & Qt::LeftButton)) Say(QStringLiteral("ended ") + toPlainText());
    }
};

} // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    const QStringList args = QApplication::arguments();
    if (args.size() < 4) {
        std::fputs("usage: drag_source X Y TEXT\n", stderr);
        return 2;
    }
    Source source;
    source.setWindowTitle(QStringLiteral("drag_source"));
    source.setLineWrapMode(QPlainTextEdit::NoWrap);
    source.setGeometry(args[1].toInt(), args[2].toInt(), 400, 60);
    source.show();
    // The text is shown selected once the window is on the screen.
    const QString first = args[3];
    QTimer shown;
    QObject::connect(&shown, &QTimer::timeout, &source, [&] {
        if (!source.windowHandle() || !source.windowHandle()->isExposed()) return;
        shown.stop();
        source.Select(first);
    });
    shown.start(10);

    QFile input;
    if (!input.open(stdin, QIODevice::ReadOnly)) return 2;
    QSocketNotifier commands(STDIN_FILENO, QSocketNotifier::Read);
    QObject::connect(&commands, &QSocketNotifier::activated, &source, [&] {
        do {
            const QByteArray line = input.readLine();
            if (line.isEmpty()) {
                QApplication::quit();
                return;
            }
            const QString command = QString::fromUtf8(line).chopped(line.endsWith('\n') ? 1 : 0);
            if (command.startsWith(QStringLiteral("select "))) source.Select(command.mid(7));
        } while (input.canReadLine());
    });
    return QApplication::exec();
}

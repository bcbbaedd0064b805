/*
 * Picks the document path out of the program's arguments and opens it in the main window once the
 * event loop runs. DocumentArgument skips options and the values after value-taking options.
 * OpenCommandLineDocument marks the first activation as done before it queues the open.
 */
#include "document/command_line.h"

#include "editor/editor_state.h"
#include "editor/form1.h"

#include <QDir>
#include <QFileInfo>
#include <QTimer>
#include <QUrl>

namespace document {

QString DocumentArgument(const QStringList& arguments) {
    static const QStringList withValue = {"-platform",     "--platform",   "-style",
                                          "-stylesheet",   "-display",     "-qwindowgeometry",
                                          "-qwindowtitle", "-qwindowicon", "-session"};
    for (qsizetype i = 1; i < arguments.size(); ++i) {
        const QString& a = arguments[i];
        if (withValue.contains(a)) {
            // The option's value is skipped too, so for "app -style fusion doc.qdx" the path found
            // is doc.qdx, not fusion.
            ++i;
            continue;
        }
        if (a.startsWith(QLatin1Char('-')) || a.isEmpty()) continue;
        QString path = a;
        if (path.startsWith(QStringLiteral("file:"))) path = QUrl(path).toLocalFile();
        if (path.isEmpty()) continue;
        return QFileInfo(path).absoluteFilePath();
    }
    return {};
}

void OpenCommandLineDocument(const QStringList& arguments) {
    const QString path = DocumentArgument(arguments);
    if (path.isEmpty()) return;
    editor::Form1* form = editor::MainForm();
    if (!form) return;
    // The named document takes the place of the first register file that the first activation opens.
    form->ActivatedOnce = true;
    // A zero-delay timer defers the open until the event loop runs, and the form is looked up
    // again at that time.
    QTimer::singleShot(0, [path] {
        if (editor::Form1* f = editor::MainForm()) {
            QString p = path;
            f->Открыть(p, false);
        }
    });
}

} // namespace document

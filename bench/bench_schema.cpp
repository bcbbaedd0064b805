// Figures of the schema browser: loading a schema of 2 000 elements and 500 enumeration values (read
// the schema files, compile, build the tree, show it; and until the window is drawn on the screen), a search and a
// find-next over its tree, and the load of a schema file of about 5 MB. The schemas are written into the XML folder of
// a temporary program folder.
#include "bench_main.h"
#include "platform/app.h"
#include "platform/prompter.h"
#include "schema/frm_sh.h"
#include "startup/program_names.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QWidget>
#include <benchmark/benchmark.h>

namespace {

// Answers every question at once: the search text to an input box, OK or Yes to a message box.
class AnsweringPrompter : public YesPrompter {
public:
    QString answer;
    int MsgBox(const QString&, int style, const QString&) override {
        return platform::MsgBoxButtons(style) == platform::vbYesNo ? platform::vbYes : platform::vbOK;
    }
    std::optional<QString> InputBox(const QString&, const QString&, const QString&) override { return answer; }
};

QString XmlFolder() {
    return platform::AppFolder() + QStringLiteral("/xml") + startup::Names().ProjectCode;
}

// A main schema: `groups` complex elements of `perGroup` simple elements each, `enumTypes` enumerated
// types of `values` values; every element carries a documentation of `docLength` characters.
void WriteSchema(int groups, int perGroup, int enumTypes, int values, int docLength) {
    QDir().mkpath(XmlFolder());
    QFile f(XmlFolder() + QStringLiteral("/STD_NaturalObjects.xsd"));
    f.open(QIODevice::WriteOnly);
    const QByteArray doc = QByteArray(docLength, 'x');
    auto documented = [&](const QByteArray& text) {
        return "<xs:annotation><xs:documentation>" + text + doc + "</xs:documentation></xs:annotation>";
    };
    f.write("<?xml version='1.0' encoding='UTF-8'?>\n<xs:schema xmlns:xs='http://www.w3.org/2001/XMLSchema'>\n");
    for (int t = 0; t < enumTypes; ++t) {
        f.write("<xs:simpleType name='dEnum" + QByteArray::number(t) + "'><xs:restriction base='xs:string'>");
        for (int v = 0; v < values; ++v)
            f.write("<xs:enumeration value='" + QByteArray::number(v) + "'>" + documented("value ") +
                    "</xs:enumeration>");
        f.write("</xs:restriction></xs:simpleType>\n");
    }
    f.write("<xs:simpleType name='tText'><xs:restriction base='xs:string'><xs:maxLength value='255'/>"
            "</xs:restriction></xs:simpleType>\n");
    f.write("<xs:element name='NaturalObjectsToGKN'><xs:complexType><xs:sequence>\n");
    int e = 0;
    for (int g = 0; g < groups; ++g) {
        f.write("<xs:element name='Group" + QByteArray::number(g) + "' minOccurs='0'>" + documented("group ") +
                "<xs:complexType><xs:sequence>");
        for (int i = 0; i < perGroup; ++i, ++e) {
            const QByteArray type =
                e < enumTypes ? "dEnum" + QByteArray::number(e) : QByteArray(i % 2 ? "tText" : "xs:decimal");
            f.write("<xs:element name='Item" + QByteArray::number(e) + "' type='" + type + "' maxOccurs='3'>" +
                    documented("item ") + "</xs:element>");
        }
        f.write("</xs:sequence></xs:complexType></xs:element>\n");
    }
    f.write("</xs:sequence></xs:complexType></xs:element>\n</xs:schema>\n");
}

AnsweringPrompter* InstallAnswers() {
    auto prompter = std::make_unique<AnsweringPrompter>();
    AnsweringPrompter* p = prompter.get();
    platform::InstallPrompter(std::move(prompter));
    return p;
}

// Opens and closes the browser once: the first window of a process loads the fonts and styles, which the main
// window has done before the user opens the browser from it.
void WarmUp() {
    schema::FrmSH browser(nullptr);
    browser.Show(false);
    QCoreApplication::processEvents();
    browser.Unload();
    QCoreApplication::processEvents();
}

void BM_LoadSchemaOf2000Elements(benchmark::State& state) {
    WriteSchema(100, 20, 25, 20, 10);
    InstallAnswers();
    WarmUp();
    int nodes = 0;
    for (auto _ : state) {
        schema::FrmSH browser(nullptr);
        browser.Show(false);
        QCoreApplication::processEvents();
        nodes = browser.TreeView1.Count();
        browser.Unload();
    }
    state.counters["nodes"] = nodes;
}
BENCHMARK(BM_LoadSchemaOf2000Elements)->Unit(benchmark::kMillisecond)->Iterations(5);

// Notes the first drawing of a widget of one window (or of a widget inside it).
class DrawingSeen : public QObject {
public:
    QWidget* watched = nullptr;
    bool drawn = false;
    bool eventFilter(QObject* object, QEvent* event) override {
        if (event->type() == QEvent::Paint && watched) {
            auto* widget = qobject_cast<QWidget*>(object);
            if (widget && (widget == watched || watched->isAncestorOf(widget))) drawn = true;
        }
        return false;
    }
};

// The browser's open as the user sees it: from the command until the window is on the screen and its tree
// has been drawn (on an X server the window manager maps the window and the server asks for the drawing
// after the show); closing it is not counted.
void BM_ShowSchemaOf2000ElementsUntilDrawn(benchmark::State& state) {
    WriteSchema(100, 20, 25, 20, 10);
    InstallAnswers();
    WarmUp();
    DrawingSeen seen;
    qApp->installEventFilter(&seen);
    for (auto _ : state) {
        seen.drawn = false;
        seen.watched = nullptr;
        schema::FrmSH browser(nullptr);
        browser.Show(false);
        seen.watched = browser.TreeView1.View();
        QElapsedTimer waited;
        waited.start();
        while (!seen.drawn && waited.elapsed() < 5000)
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 5);
        state.PauseTiming();
        seen.watched = nullptr;
        browser.Unload();
        QCoreApplication::processEvents();
        state.ResumeTiming();
    }
    qApp->removeEventFilter(&seen);
}
BENCHMARK(BM_ShowSchemaOf2000ElementsUntilDrawn)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_SearchAndFindNext(benchmark::State& state) {
    WriteSchema(100, 20, 25, 20, 10);
    AnsweringPrompter* answers = InstallAnswers();
    schema::FrmSH browser(nullptr);
    browser.Show(false);
    answers->answer = QStringLiteral("Item1999");
    for (auto _ : state) {
        browser.FindNode(browser.TreeView1); // near the end of the tree
        browser.SearchIndex = 1;
        browser.FindNextNode(); // the same walk from the second node
    }
    state.counters["nodes"] = browser.TreeView1.Count();
    browser.Unload();
}
BENCHMARK(BM_SearchAndFindNext)->Unit(benchmark::kMillisecond)->Iterations(20);

void BM_LoadSchemaOf5Megabytes(benchmark::State& state) {
    WriteSchema(200, 50, 50, 40, 300);
    InstallAnswers();
    int nodes = 0;
    for (auto _ : state) {
        schema::FrmSH browser(nullptr);
        browser.Show(false);
        QCoreApplication::processEvents();
        nodes = browser.TreeView1.Count();
        browser.Unload();
    }
    state.counters["nodes"] = nodes;
    state.counters["MB"] = QFile(XmlFolder() + QStringLiteral("/STD_NaturalObjects.xsd")).size() / 1048576.0;
}
BENCHMARK(BM_LoadSchemaOf5Megabytes)->Unit(benchmark::kMillisecond)->Iterations(2);

} // namespace

int main(int argc, char** argv) {
    return RunBenchmarks(argc, argv);
}

// Figures of the editing commands with small windows: copying every field of a "Физлицо" instance (the
// largest multiple section: all its fields, its tables 20 rows long) from another instance, and printing
// a selection of 10 instances to a PDF file.
#include "bench_main.h"
#include "quiet_prompter.h"

#include "dialogs/frm_input.h"
#include "dialogs/small_dialogs.h"
#include "document/instance_state.h"
#include "document/print_commands.h"
#include "editor/definitions.h"
#include "editor/editor_state.h"
#include "editor/form1.h"
#include "editor/lookups.h"
#include "platform/app.h"
#include "platform/printer.h"

#include <QApplication>
#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {

const QString kPerson = QStringLiteral("Физлицо");

std::unique_ptr<editor::Form1> NewDocument() {
    auto form = std::make_unique<editor::Form1>();
    form->Routines.EndProgram = [] {};
    form->SetWidth(12000);
    form->SetHeight(9000);
    editor::BuildDefinitions();
    document::Instances().Reset(editor::Defs());
    editor::Flags().Loading = true;
    form->СоздатьФайл();
    editor::Flags().Loading = false;
    return form;
}

// Fills every field of the instance that takes a typed value, and 20 rows of each of its tables;
// returns the number of fields filled.
int FillInstance(editor::Form1& form, int instance) {
    const editor::Definitions& d = editor::Defs();
    int filled = 0;
    for (int row = 0; row < d.FieldCount(); ++row) {
        if (d.sR[row] != kPerson) continue;
        platform::Control* c = form.Элемент(editor::ElementIdOf(instance, row), 0);
        if (!c) continue;
        if (auto* grid = dynamic_cast<platform::FlexGrid*>(c)) {
            grid->SetRows(21);
            for (int r = 1; r <= 20; ++r)
                for (int col = 1; col < grid->Cols(); ++col)
                    grid->SetTextMatrix(r, col, QStringLiteral("ячейка %1.%2").arg(r).arg(col));
            ++filled;
        } else if (d.sE[row] == QStringLiteral("Текст") || d.sE[row] == QStringLiteral("Комбо") ||
                   d.sE[row] == QStringLiteral("Обзор")) {
            c->SetText(QStringLiteral("Значение %1").arg(row));
            ++filled;
        }
    }
    return filled;
}

// Empties the instance's fields and tables, so that each copy writes every value again.
void ClearInstance(editor::Form1& form, int instance) {
    const editor::Definitions& d = editor::Defs();
    for (int row = 0; row < d.FieldCount(); ++row) {
        if (d.sR[row] != kPerson) continue;
        platform::Control* c = form.Элемент(editor::ElementIdOf(instance, row), 0);
        if (auto* grid = dynamic_cast<platform::FlexGrid*>(c))
            grid->SetRows(2);
        else if (c && (d.sE[row] == QStringLiteral("Текст") || d.sE[row] == QStringLiteral("Комбо") ||
                       d.sE[row] == QStringLiteral("Обзор")))
            c->SetText(QString());
    }
}

void SelectTab(editor::Form1& form, const QString& caption) {
    for (int i = 1; i <= form.TS1.Count(); ++i)
        if (form.TS1.Item(i)->Caption() == caption) form.TS1.SetSelectedItem(form.TS1.Item(i));
}

// The documents of the benchmarks, made once: the library runs a benchmark more than once, and a second
// main window in one process is not what the program ever makes.
std::unique_ptr<editor::Form1> copyDocument, printDocument;
int copyFields = 0;

void BM_CopyWholeInstance(benchmark::State& state) {
    if (!copyDocument) {
        copyDocument = NewDocument();
        copyDocument->ДобавитьРаздел(kPerson, true);
        copyDocument->ДобавитьРаздел(kPerson, true);
        copyFields = FillInstance(*copyDocument, 1);
        SelectTab(*copyDocument, kPerson + QStringLiteral(" (2)"));
    }
    editor::Form1* form = copyDocument.get();
    const int fields = copyFields;
    dialogs::SetModalShower([](platform::Form& window) { dynamic_cast<dialogs::frmInput&>(window).bPrint_Click(); });
    int copies = 0;
    for (auto _ : state) {
        state.PauseTiming();
        ClearInstance(*form, 2);
        state.ResumeTiming();
        form->TS1.RaiseGotFocus();
        form->RunButtonCommand(QStringLiteral("keyCopyFrom"));
        state.PauseTiming();
        const int id = editor::ElementIdOf(2, editor::НомерЗакладки(QStringLiteral("ИДМестоРождения")));
        if (const platform::Control* c = form->Элемент(id, 0); c && !c->Text().isEmpty()) ++copies;
        state.ResumeTiming();
    }
    dialogs::SetModalShower(nullptr);
    state.counters["fields"] = fields;
    // The share of repetitions after which the copy held the value: 1 when every copy was made.
    state.counters["copied"] = static_cast<double>(copies) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_CopyWholeInstance)->Unit(benchmark::kMillisecond);

void BM_Print10Instances(benchmark::State& state) {
    if (!printDocument) {
        copyDocument.reset();
        printDocument = NewDocument();
        for (int i = 0; i < 10; ++i) printDocument->ДобавитьРаздел(kPerson, true);
        for (int i = 1; i <= 10; ++i) FillInstance(*printDocument, i);
    }
    editor::Form1* form = printDocument.get();
    const int section = editor::НомерРаздела(kPerson);
    document::SectionInstanceState& st = document::Instances();
    for (int i = 1; i <= st.Count(section) && i <= 300; ++i)
        for (int s = 0; s < editor::Defs().SectionCount(); ++s) st.SetPrinted(i, s, s == section && i <= 10);
    const QString pdf = platform::AppFolder() + QStringLiteral("/Печать.pdf");
    platform::SetPrintTargetChooser([&pdf](platform::PrintTarget& t) {
        t.OutputFile = pdf;
        return true;
    });
    for (auto _ : state) benchmark::DoNotOptimize(document::PrintSections(*form, true));
    platform::SetPrintTargetChooser(nullptr);
    state.counters["pages"] = platform::PdfPageCount(pdf);
    state.counters["instances"] = st.Count(section);
}
BENCHMARK(BM_Print10Instances)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    BenchStart start;
    start.prompter = std::make_unique<QuietPrompter>();
    start.after = [] {
        copyDocument.reset();
        printDocument.reset();
    };
    return RunBenchmarks(argc, argv, std::move(start));
}

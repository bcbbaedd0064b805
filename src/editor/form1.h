// The main editor window Form1: its controls, load, resize and close, command dispatch, the element
// model, the form builder and the tab layout. The operations are split over several .cpp files, one per
// group of behaviour.
#pragma once

#include <QWidget>

#include "platform/control.h"
#include "platform/form.h"

#include <QString>
#include <memory>
#include <unordered_map>

namespace editor {

class Form1 : public platform::Form {
public:
    Form1();
    ~Form1() override;

    // ---- element model and cell routines (form1_elements.cpp) ----

    // The control of a field of a section instance: part 0 the field control (for kind "Расчет" a
    // stand-in whose Text is the stored text), 1 the caption label, 2 the hint label, 3 the button.
    // Null when there is none.
    platform::Control* Элемент(int elementId, int part);
    // The ElementId of a control of the ten field sets, -1 when it has none.
    int ЭлементНомер(const platform::Control* control) const;

    // ---- operations of document, settings and column routines (form1_style/columns/instances/new/settings .cpp) ----
    // ---- end ----

private:
    // Stand-ins of the fields of kind "Расчет", made on demand.
    std::unordered_map<int, std::unique_ptr<platform::Control>> calculationCells_;
};

// The program's one main window, made by ShowMainWindow; null before it.
Form1* MainForm();

} // namespace editor

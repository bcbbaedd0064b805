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
    // Style cells: styles one cell by the caption of its column (colour, line type, point mark), leaving it
    // the current cell and Busy cleared; the picture number of a line type (lineType true) or point mark,
    // -1 when the name is none.
    void ПокраситьЯчейку(platform::Control* grid, int row, int col);
    static int ЛинияЧисло(const QString& name, bool lineType);

    // Column widths in percent of the grid width, and the small column routines.
    double CurrentGridWidth();
    void FitColumnWidths(double width, bool reset, bool keep);
    static int ColumnRowByIndex(int fieldRow, int n);
    static bool Пустая(platform::Control* grid, int row);
    void СдвигВправоАдрес(platform::Control* grid, int fieldRow);
    void СдвигВлевоАдрес(platform::Control* grid, int fieldRow);
    void SortContours(platform::Control* grid, const QString& fieldKey);

    // Section instances and the tab strip.
    void TS1_Click();
    void TS1_BeforeClick();
    void VS1_Change();
    void ДобавитьРаздел(const QString& sectionKey, bool quiet);
    void УдалитьРаздел(const QString& sectionKey);
    void очиститьВкладку(const QString& sectionKey, int instance);
    void OfferOptionalSection(int section, int& instance);
    int bezvopr = 0; // -1: a tab change makes no offer to add an absent instance

    // New document, editor reset and the question to save (2 = Cancel: the caller stops).
    void СоздатьФайл();
    void ResetForm();
    int СохранитьСпросить();

    // Window caption, XML-export parameters, path settings and the auto-save interval.
    void ЗаголовокОкна();
    void запомнитьПараметрыXML();
    void ApplyOnePathSetting(bool moveName);
    int СколькоМинут();

    // Field values kept in the settings store.
    void ЗагрузитьЛист(const QString& sectionKey, const QString& firstKey, const QString& lastKey);
    void СохранитьЛист(const QString& sectionKey, const QString& firstKey, const QString& lastKey);
    // ---- end ----

private:
    // Stand-ins of the fields of kind "Расчет", made on demand.
    std::unordered_map<int, std::unique_ptr<platform::Control>> calculationCells_;
};

// The program's one main window, made by ShowMainWindow; null before it.
Form1* MainForm();

} // namespace editor

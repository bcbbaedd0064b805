// The element model of the second editor: the controls of a field of a section instance by its
// ElementId, and the ElementId of a control.
#include "subdoc/frm_md_multi.h"
#include "editor/engine/field_set_controls.h"

namespace subdoc {

namespace {

// The stand-in of a field of kind "Расчет": a text kept by the window, never shown.
class StoredText : public platform::Control {
public:
    StoredText() : Control(QStringLiteral("Расчет")) { visible_ = false; }
    QString TypeName() const override { return QStringLiteral("StoredText"); }
    QString Text() const override { return text_; }
    bool SetText(const QString& text) override {
        text_ = text;
        return true;
    }

protected:
    QWidget* CreateView(QWidget*) override { return nullptr; }

private:
    QString text_;
};

} // namespace

platform::Control* frmMDMulti::StoredTextCell(int elementId) {
    for (auto& [id, cell] : calculationCells_)
        if (id == elementId) return cell.get();
    calculationCells_.emplace_back(elementId, std::make_unique<StoredText>());
    return calculationCells_.back().second.get();
}

platform::Control* frmMDMulti::Элемент(int elementId, int part) {
    if (elementId < 0 || elementId >= 300000) return nullptr;
    const editor::ElementAddress a = editor::AddressOfElement(elementId);
    const bool rowKnown = a.Row < static_cast<int>(DefsM.Kind.size());
    const editor::FieldKind kind = rowKnown ? DefsM.Kind[a.Row] : editor::FieldKind::Unknown;
    if (part == 0 && kind == editor::FieldKind::Таблица) tblM = true;
    if (part == 0 && kind == editor::FieldKind::Расчет) return StoredTextCell(elementId);
    const bool oneLine = rowKnown && IsOneLineBox(kind, DefsM.Lines[a.Row]);
    return editor::engine::FieldControl(*this, a.Set, a.Index, kind, part, oneLine);
}

int frmMDMulti::ЭлементНомер(const platform::Control* control) const {
    if (!control) return -1;
    static const QStringList sets{"Text", "TextM", "Cm", "DT", "Ch", "FG", "Line", "Label", "LabelH", "Cmd"};
    const QString& name = control->Name;
    if (name.isEmpty()) return -1;
    const QChar last = name.back();
    int k = 0;
    QString stem = name;
    if (name.endsWith(QStringLiteral("10"))) {
        k = 10;
        stem.chop(2);
    } else if (last >= QLatin1Char('1') && last <= QLatin1Char('9')) {
        k = last.unicode() - '0';
        stem.chop(1);
    }
    if (k == 0 || !sets.contains(stem)) return -1;
    return (k - 1) * 30000 + control->Index;
}

} // namespace subdoc

// The second editor's editing policy, its map of field kinds to controls and the "KindPersonal" rule.
#include "subdoc/subdoc_editing.h"

#include "controls/control.h"
#include "controls/grid/flexgrid.h"
#include "startup/colours.h"

namespace subdoc {

// A single static instance is shared by every window that calls this function.
SubdocFlags& MFlags() {
    static SubdocFlags flags;
    return flags;
}

editor::engine::EditPolicy SubdocEditPolicy() {
    editor::engine::EditPolicy p;
    p.chooserLists = {QStringLiteral("dVibrat"), QStringLiteral("dFXMLVibrat")};
    p.twoDecimals = true;
    p.keepTextCaptions = {QStringLiteral("имя файла")};
    p.quietWhileLoading = true;
    p.formatFieldNumbers = false;
    p.listCombosKeepText = true;
    p.checkBoxByFocus = false;
    p.compositeFieldKeys = true;
    p.subDocumentPairs = true;
    p.subDocumentColour = 0x80C0FF;
    return p;
}

// Lines are compared as text, so only exactly "1" counts as one line: "Текст" with "3" or "01"
// gives a multi-line box. "ТекстН" and "Пароль" are one-line boxes whatever their lines. A kind
// that is not listed gives None.
FieldControl ControlOfKind(const QString& kind, const QString& lines) {
    static const QStringList textKinds{
        QStringLiteral("Текст"),     QStringLiteral("ТекстДата"), QStringLiteral("ТекстН"),
        QStringLiteral("Обзор"),     QStringLiteral("Шрифт"),     QStringLiteral("Цвет"),
        QStringLiteral("Исправить"), QStringLiteral("Выбор"),     QStringLiteral("Пароль")};
    if (textKinds.contains(kind))
        return lines == QStringLiteral("1") || kind == QStringLiteral("ТекстН") || kind == QStringLiteral("Пароль")
                   ? FieldControl::Text
                   : FieldControl::MultiLineText;
    if (kind == QStringLiteral("Надпись")) return FieldControl::Label;
    if (kind == QStringLiteral("Разделитель")) return FieldControl::Line;
    if (kind == QStringLiteral("Таблица")) return FieldControl::Grid;
    if (kind == QStringLiteral("Комбо")) return FieldControl::Combo;
    if (kind == QStringLiteral("Дата")) return FieldControl::Date;
    if (kind == QStringLiteral("ГалочкаДа") || kind == QStringLiteral("ГалочкаНет")) return FieldControl::Check;
    if (kind == QStringLiteral("Расчет")) return FieldControl::Calculated;
    return FieldControl::None;
}

bool HidesCharacters(const QString& kind) {
    return kind == QStringLiteral("Пароль");
}

// The same one-line rule as ControlOfKind, taking the kind and lines as numbers.
bool IsOneLineBox(editor::FieldKind kind, int lines) {
    return kind == editor::FieldKind::ТекстН || kind == editor::FieldKind::Пароль || lines == 1;
}

// A password always takes one line in the layout, whatever its row says.
double LayoutLines(editor::FieldKind kind, double lines) {
    return kind == editor::FieldKind::Пароль ? 1 : lines;
}

const QString kKindPersonalKey = QStringLiteral("Requests_GZK_Realty/KindPersonal");

void ApplyKindPersonal(const std::function<int(const QString&)>& fieldRow,
                       const std::function<platform::Control*(int id, int part)>& element) {
    static const QStringList organisation{QStringLiteral("Requests_GZK_Realty/Organization_RR/Name_RR"),
                                          QStringLiteral("Requests_GZK_Realty/Organization_RR/INN_RR"),
                                          QStringLiteral("Requests_GZK_Realty/Organization_RR/KPP_RR"),
                                          QStringLiteral("Requests_GZK_Realty/Organization_RR/OGRN_RR"),
                                          QStringLiteral("Requests_GZK_Realty/Organization_RR/Code_RR"),
                                          QStringLiteral("Requests_GZK_Realty/Paper")};
    static const QStringList delivery{QStringLiteral("Requests_GZK_Realty/Kind_Delivery"),
                                      QStringLiteral("Requests_GZK_Realty/Recipient"),
                                      QStringLiteral("Requests_GZK_Realty/Address")};
    // An empty callback makes the rule do nothing.
    if (!fieldRow || !element) return;
    const int boxRow = fieldRow(kKindPersonalKey);
    platform::Control* box = boxRow >= 0 ? element(boxRow, 0) : nullptr;
    // A missing box counts as clear, so the organisation fields are locked and the delivery fields
    // stay editable.
    const bool checked = box && box->Value() != 0;
    auto apply = [&](const QStringList& keys, bool editable) {
        for (const QString& key : keys) {
            const int row = fieldRow(key);
            if (row < 0) continue;
            // Only the control, part 0, is locked; its caption and hint, parts 1 and 2, are only
            // greyed. Keys without a row are skipped.
            if (platform::Control* c = element(row, 0)) c->SetLocked(!editable);
            if (platform::Control* label = element(row, 1)) label->SetEnabled(editable);
            if (platform::Control* hint = element(row, 2)) hint->SetEnabled(editable);
        }
    };
    apply(organisation, checked);
    apply(delivery, !checked);
}

void PaintStyleCell(platform::FlexGrid& grid, int row, int col) {
    // The column's caption is read from grid row 0, which decides which style list applies.
    const QString caption = grid.TextMatrix(0, col);
    QString value = grid.TextMatrix(row, col);
    auto paint = [&](const std::vector<startup::StyleComboItem>& items, QPixmap (*picture)(int)) {
        QPixmap found;
        for (const auto& item : items) {
            // The first item that matches regardless of case stops the search. An item whose image
            // is 0 or less leaves the picture empty, which clears any old one.
            if (item.text.toUpper() == value.toUpper()) {
                if (item.image > 0) found = picture(item.image);
                break;
            }
        }
        grid.SetCellPicture(row, col, found);
        grid.SetCellPictureAlignment(row, col, platform::flexAlignRightCenter);
    };
    if (caption == QStringLiteral("Цвет точки") || caption == QStringLiteral("Цвет линии")) {
        paint(startup::ColorComboItems(), &startup::ColorPicture);
        long back = startup::ColorFromName(value);
        // A result of 0 becomes 1 before it is used both as the background and as the base for the
        // contrasting text colour.
        if (back == 0) back = 1;
        grid.SetCellBackColor(row, col, back);
        grid.SetCellForeColor(row, col, startup::ContrastColor(back));
    } else if (caption == QStringLiteral("Тип линии")) {
        paint(startup::LineTypeComboItems(), &startup::LineTypePicture);
    } else if (caption == QStringLiteral("Тип точки")) {
        paint(startup::PointMarkComboItems(), &startup::PointMarkPicture);
    }
}

} // namespace subdoc

// The level lists of the address dialog: their fill from the classifier, the choice of query by what
// lies above, the code parts a choice sets, the type-ahead and the keys of the lists.
#include "address/frm_adres.h"

#include <QScopedValueRollback>

namespace address {

namespace {

bool IsListLevel(int level) {
    return level == 0 || level == 1 || level == 2 || level == 5 || level == 6;
}

// The position of the first item that equals a text exactly; -1 when none does.
int ItemPosition(const platform::ComboBox& combo, const QString& text) {
    for (int i = 0; i < combo.ListCount(); ++i) {
        if (combo.List(i) == text) return i;
    }
    return -1;
}

// The code part of a level and its place in a code.
QString* PartOf(CodeParts& parts, int level) {
    switch (level) {
    case 0:
        return &parts.Region;
    case 1:
        return &parts.District;
    case 2:
        return &parts.City;
    case 5:
        return &parts.Locality;
    case 6:
        return &parts.Street;
    default:
        return nullptr;
    }
}

struct PartSpan {
    int start, length;
};
PartSpan SpanOf(int level) {
    switch (level) {
    case 0:
        return {0, 2};
    case 1:
        return {2, 3};
    case 2:
        return {5, 3};
    case 5:
        return {8, 3};
    default:
        return {11, 4};
    }
}

} // namespace

void frmAdres::SetTextQuiet(platform::ComboBox& combo, const QString& text) {
    QScopedValueRollback<bool> quiet(autozapping_, true);
    combo.SetText(text);
}

void frmAdres::ZapCombo(int level, const LevelQuery& query) {
    if (level < 0 || level > 6) return;
    platform::ComboBox& combo = Com[level];
    const QString text = combo.Text();
    combo.Clear();
    if (query.action == LevelAction::Fill) {
        auto rows = BDB.Rows(query);
        if (rows) {
            for (const KladrRow& row : *rows) combo.AddItem(row.Item());
            LevelRows[level] = std::move(*rows);
            combo.SetText(text); // the type-ahead completes it from the new list
            combo.SetSelStart(0);
            combo.SetSelLength(int(combo.Text().size()));
            combo.Tag = Parts.ListKey();
            return;
        }
    }
    // An emptied list or a failed query keeps what the user typed.
    SetTextQuiet(combo, text);
}

void frmAdres::RefreshLevelList(int level) {
    if (!DatabaseOpen || !(level == 1 || level == 2 || level == 5 || level == 6)) return;
    LevelContext context;
    context.parts = Parts;
    context.regionText = !Com[0].Text().isEmpty();
    context.districtText = !Com[1].Text().isEmpty();
    context.cityText = !Com[2].Text().isEmpty();
    context.localityText = !Com[5].Text().isEmpty();
    context.firstCode = LevelRows[level].empty() ? QString() : LevelRows[level].front().Code;
    LevelQuery query = QueryForLevel(level, context);
    if (query.action == LevelAction::Keep) return;
    ZapCombo(level, query);
}

void frmAdres::Com_GotFocus(int level) {
    if (Com[level].Tag != Parts.ListKey()) RefreshLevelList(level);
}

void frmAdres::Com_Change(int level) {
    if (autozapping_ || !IsListLevel(level)) return;
    Autozap(level);
}

void frmAdres::Autozap(int level) {
    platform::ComboBox& combo = Com[level];
    const QString text = combo.Text();
    if (text.isEmpty()) return;
    const QString typed = text.toUpper();
    const int n = int(text.size());
    for (int i = 0; i < combo.ListCount(); ++i) {
        const QString item = combo.List(i);
        if (item.left(n).toUpper() != typed) continue;
        QScopedValueRollback<bool> quiet(autozapping_, true);
        combo.SetText(item);
        combo.SetSelStart(n);
        combo.SetSelLength(int(item.size()) - n);
        return;
    }
}

void frmAdres::Com_Click(int level) {
    (void)level;
    for (int deepest = 6; deepest >= 0; --deepest) {
        if (Com[deepest].Text().isEmpty()) continue;
        const int pos = ItemPosition(Com[deepest], Com[deepest].Text());
        if (pos < 0 || pos >= int(LevelRows[deepest].size())) return;
        const KladrRow& row = LevelRows[deepest][pos];
        Index1.SetText(row.Index);
        Txt2.SetText(row.Code);
        Txt1.SetText(row.Okato);
        return;
    }
    Index1.SetText({});
    Txt2.SetText({});
    Txt1.SetText({});
}

void frmAdres::Com_KeyDown(int level, int& KeyCode) {
    if (KeyCode != platform::vbKeyReturn) return;
    KeyCode = 0;
    if (Mode == 2) {
        if (level < 5) {
            Com[level + 1].SetFocus();
        } else {
            Txt1.SetFocus();
        }
        return;
    }
    if (level < 10) {
        Com[level + 1].SetFocus();
    } else {
        Other.SetFocus();
    }
}

void frmAdres::Com_KeyPress(int level, int& KeyAscii) {
    platform::ComboBox& combo = Com[level];
    if (KeyAscii == platform::vbKeyEscape) {
        KeyAscii = 0;
        CloseByEsc();
        return;
    }
    if (KeyAscii != platform::vbKeyBack) return;
    // A completed tail goes together with the last typed character.
    const int length = int(combo.Text().size());
    const int s = combo.SelLength();
    if (s == length || s > 255 || s == 0 || combo.SelStart() + s != length) return;
    combo.SetSelStart(length - (s + 1));
    combo.SetSelLength(s + 1);
}

void frmAdres::ClearBelow(int level) {
    static const std::vector<int> kBelow[7] = {{1, 2, 3, 4, 5, 6}, {2, 3, 4, 5, 6}, {3, 4, 5, 6}, {}, {}, {6}, {}};
    if (level < 0 || level > 6) return;
    for (int lower : kBelow[level]) {
        platform::ComboBox& combo = Com[lower];
        if (IsListLevel(lower)) {
            combo.Clear();
            LevelRows[lower].clear();
            combo.Tag.clear();
            *PartOf(Parts, lower) = QString(SpanOf(lower).length, QLatin1Char('0'));
        }
        SetTextQuiet(combo, {});
        leftText_[lower].clear();
    }
}

void frmAdres::Com_Validate(int level) {
    platform::ComboBox& combo = Com[level];
    const QString text = combo.Text();
    if (DatabaseOpen && IsListLevel(level)) {
        QString* part = PartOf(Parts, level);
        const PartSpan span = SpanOf(level);
        const QString zeros(span.length, QLatin1Char('0'));
        const int pos = ItemPosition(combo, text);
        // A text that has not changed since it was last left (a hand-typed one included) keeps its part.
        if (pos >= 0 || text != leftText_[level]) {
            QString fresh = zeros;
            if (pos >= 0 && pos < int(LevelRows[level].size()))
                fresh = LevelRows[level][pos].Code.mid(span.start, span.length);
            const QString old = *part;
            *part = fresh;
            // A new choice takes the levels below it with it.
            if (old != zeros && fresh != old) ClearBelow(level);
        }
    }
    leftText_[level] = text;
    if (level <= 2 || (level >= 5 && level <= 9)) ZapIndex();
}

} // namespace address

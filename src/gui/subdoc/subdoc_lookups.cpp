// Field rows, table starts, column numbers and section numbers of the window's own tables by key.
#include "subdoc/frm_md_multi.h"

namespace subdoc {

int frmMDMulti::НомерЗакладки(const QString& key) const {
    const int rows = std::min(DefsM.FieldCount(), static_cast<int>(DefsM.sC.size()));
    for (int i = 0; i < rows; ++i) {
        if (DefsM.sI[i].compare(key, Qt::CaseInsensitive) == 0) return i;
    }
    return -1;
}

std::optional<int> frmMDMulti::НомерНачальныйТаблицы(const QString& tableKey) const {
    const int rows = std::min(DefsM.ColumnCount(), static_cast<int>(DefsM.sCt.size()));
    for (int i = 0; i < rows; ++i) {
        if (DefsM.sRt[i].compare(tableKey, Qt::CaseInsensitive) == 0) return i;
    }
    return std::nullopt;
}

// The table's rows end at the first row of another table: a column key met after it belongs to
// another table and is not counted.
int frmMDMulti::НомерГрафы(const QString& tableKey, const QString& columnKey) const {
    const std::optional<int> start = НомерНачальныйТаблицы(tableKey);
    if (!start) return 0;
    int n = 0;
    for (int i = *start; i < DefsM.ColumnCount(); ++i) {
        if (DefsM.sRt[i].compare(tableKey, Qt::CaseInsensitive) != 0) return 0;
        ++n;
        if (DefsM.sIt[i] == columnKey) return n;
    }
    return 0;
}

int frmMDMulti::НомерРаздела(const QString& key) {
    const int n = DefsM.SectionCount();
    if (n <= 0) return -1;
    for (int j = 0; j < n; ++j) {
        int i = LastSectionHit + j;
        if (i >= n) i -= n;
        if (i < 0 || i >= n) continue;
        if (DefsM.SectionKeys[i].compare(key, Qt::CaseInsensitive) == 0) {
            LastSectionHit = i;
            return i;
        }
    }
    return -1;
}

} // namespace subdoc

// Numbers read from the side files are bounded to what their use can take: a field's lines, a column's
// share of its grid. Out-of-range values must neither overflow nor reach the layout as they stand.
#include "support/form1_fixture.h"

#include "editor/definitions.h"
#include "editor/form1.h"
#include "editor/lookups.h"
#include "editor/size_file_read.h"
#include "platform/filesystem.h"

#include <climits>

using namespace editor;

namespace {

// Each test writes a size file and then reads the definitions and layout built from it.
class SideFileNumbers : public testsupport::EditorTest {
protected:
    // The definitions are built again after writing, so they read the new file.
    void WriteSizeFile(const QStringList& lines) {
        ASSERT_TRUE(platform::FileSystem().WriteLines(SizeFilePath(), lines));
        BuildDefinitions();
    }
};

// Field line counts are kept between 0 and 100.
TEST_F(SideFileNumbers, FieldLinesAreBoundedAndTheLayoutStaysInRange) {
    struct Case {
        const char* value;
        const char* lines;
    } cases[] = {
        {"1e9223372036854775807", "0"}, // beyond any double: not read
        {"1e10", "100"},
        {"100000000", "100"},
        {"-5", "0"},
        {"4", "4"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        // One quoted, comma-separated line: the "Размер" key, the field key and the value.
        WriteSizeFile({QStringLiteral("\"Размер\",\"XMLВложПапка\",\"%1\"").arg(c.value)});
        const int row = НомерЗакладки(QStringLiteral("XMLВложПапка"));
        EXPECT_EQ(Defs().iH[row], QString::fromLatin1(c.lines));
        // The form is dropped and a new document is opened, so the layout is built from the
        // bounded values.
        form.reset();
        NewDocument();
        platform::Control* box = form->Элемент(ElementIdOf(1, row), 0);
        ASSERT_NE(box, nullptr);
        EXPECT_GE(box->Height(), 0);
        // The box height must stay within the bound that kMaxFieldLines sets.
        EXPECT_LE(box->Height(), kMaxFieldLines * 315);
    }
}

// Column widths are kept between 0 and 100.
TEST_F(SideFileNumbers, ColumnWidthsAreSharesOfTheGrid) {
    struct Case {
        const char* value;
        const char* width;
    } cases[] = {{"1E+300", "100"}, {"250", "100"}, {"-7", "0"}, {"40", "40"}, {"abc", "abc"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        WriteSizeFile({QStringLiteral("\"Ширина\",\"ТЛИзмененияТ\",\"ТЛИВид\",\"%1\"").arg(c.value)});
        // The table widths are loaded from the definitions that were just rebuilt.
        ЗагрузитьНастройкиТаблиц();
        const int column = НомерНачальныйТаблицы(QStringLiteral("ТЛИзмененияТ"), false).value_or(-1);
        ASSERT_GE(column, 0);
        EXPECT_EQ(Defs().iWt[column], QString::fromLatin1(c.width));
        form.reset();
        NewDocument();
        const int row = НомерЗакладки(QStringLiteral("ТЛИзмененияТ"));
        auto* grid = dynamic_cast<platform::FlexGrid*>(form->Элемент(ElementIdOf(1, row), 0));
        ASSERT_NE(grid, nullptr);
        // Every grid column must stay narrow, even when the stored width was not a number.
        for (int col = 0; col < grid->Cols(); ++col) EXPECT_LE(grid->ColWidth(col), 100000);
    }
}

} // namespace

// The calculated print values over the main window: values read from its field controls, results kept
// in its calculation store, where the calculated fields show them.
#include "support/form1_fixture.h"

#include "inherited/print_values.h"

using namespace editor;

namespace {

class PrintValuesWindow : public testsupport::Form1Test {
protected:
    void SetUp() override {
        Form1Test::SetUp();
        Calculations().Clear();
        BuildNewDocument();
    }
    void TearDown() override {
        Calculations().Clear();
        Form1Test::TearDown();
    }

    // Gives the field row of an existing key a new key, and for a calculated field the kind "Расчет".
    int Rename(const char* oldKey, const char* newKey, bool calculated = false) {
        const int row = НомерЗакладки(QString::fromUtf8(oldKey));
        EXPECT_GE(row, 0) << oldKey;
        if (row < 0) return row;
        Defs().sI[row] = QString::fromUtf8(newKey);
        if (calculated) Defs().sE[row] = QStringLiteral("Расчет");
        Defs().ParseTypes();
        return row;
    }
    // The print values as an output computes them.
    void Compute(int engineerOnly) {
        const WindowCore::ReadForOutput output(form());
        inherited::ComputePrintValues(form(), engineerOnly, output.Reading());
    }
};

TEST_F(PrintValuesWindow, ReadsTextBoxesListsCheckBoxesAndStoredTexts) {
    const int surname = Rename("XMLВложПапка", "КИФамилия");
    const int kind = Rename("ТЛЦель", "КИТип");
    const int tick = Rename("XMLПодписьВключать", "МППодписьКИ");
    const int name = Rename("ЗУНомер", "КИИмя", true);
    const int fullName = Rename("МПАвтоФайл", "КИФИО", true);
    const int signature = Rename("ПутьККладр", "КИФамилияИО", true);

    form().Элемент(surname, 0)->SetText(QStringLiteral(" Иванов "));
    form().Элемент(kind, 0)->SetText(QStringLiteral("Физическое лицо"));
    form().Элемент(tick, 0)->SetValue(1);
    Calculations().SetText(name, QStringLiteral("Иван"));

    Compute(1);
    EXPECT_EQ(Calculations().Text(fullName), QStringLiteral("Иванов Иван"));
    // The calculated field shows the stored text.
    EXPECT_EQ(form().Элемент(signature, 0)->Text(), QStringLiteral("Иванов И."));

    form().Элемент(tick, 0)->SetValue(0);
    Compute(1);
    EXPECT_EQ(Calculations().Text(signature), QStringLiteral("_"));
}

TEST_F(PrintValuesWindow, KeysWithoutAFieldAreReadAsEmptyAndStoreNothing) {
    // None of the keys names a field of the built-in definitions.
    ASSERT_EQ(НомерЗакладки(QStringLiteral("КИФИО")), -1);
    const int address = Rename("ЗУНомер", "ХАдресЗдНеИное", true);
    Compute(0);
    EXPECT_EQ(Calculations().Text(address), QStringLiteral("-"));
    for (int row = 0; row < Defs().FieldCount(); ++row) {
        if (row != address) {
            EXPECT_TRUE(Calculations().Text(row).isEmpty()) << row;
        }
    }
}

} // namespace

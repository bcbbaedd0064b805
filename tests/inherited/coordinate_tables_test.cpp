// The walks over the document's coordinate tables: the points they name and the next free point number.
#include "support/form1_fixture.h"

#include "inherited/geometry.h"
#include "startup/protocol.h"

using namespace inherited;

namespace {

const QString kSection = QStringLiteral("Участки");
const QString kTable = QStringLiteral("ЗУПриродОб");

class CoordinateTables : public testsupport::EditorTest {
protected:
    void SetUp() override {
        EditorTest::SetUp();
        Geometry() = GeometryState{};
        startup::Protocol() = startup::ProtocolState{};
        NewDocument();
        // Two instances of the section: the first is added quietly, then one more.
        form->ДобавитьРаздел(kSection, true);
        form->ДобавитьРаздел(kSection, true);
    }

    // The table's grid of an instance, with X, Y and the name in columns 1, 2 and 3 of the data rows.
    platform::FlexGrid* Table(int instance, const std::vector<QStringList>& rows) {
        auto* grid = dynamic_cast<platform::FlexGrid*>(
            form->Элемент(editor::ElementIdOf(instance, editor::НомерЗакладки(kTable)), 0));
        if (!grid) return nullptr;
        grid->SetCols(4);
        grid->SetRows(static_cast<int>(rows.size()) + 1);
        for (int r = 0; r < static_cast<int>(rows.size()); ++r)
            for (int c = 0; c < rows[r].size(); ++c) grid->SetTextMatrix(r + 1, c + 1, rows[r][c]);
        return grid;
    }

    const std::vector<CoordinateTable> tables{{kSection, kTable, 1, 2, 3}};
};

TEST_F(CoordinateTables, WithoutCoordinateTablesNothingIsFound) {
    ASSERT_NE(Table(1, {{"1", "2", "н1"}}), nullptr);
    Geometry().TablePoints.assign(3, PointRecord{});
    ТочкиВТаблицахПрограммы(*form);
    ASSERT_EQ(Geometry().TablePoints.size(), 1u);
    EXPECT_TRUE(Geometry().TablePoints[0].Name.isEmpty());
    EXPECT_EQ(НомерТочкиБольш(*form), 1);
}

TEST_F(CoordinateTables, CollectsNamedPointsOfEveryPresentInstanceInTabOrder) {
    ASSERT_NE(Table(1,
                    {
                        {"10,5", "20.25", "н1"},
                        {"  11  ", "21", "7"}, // a purely numeric name: not outside the message section
                        {"-", "22", "н3"},     // no X
                        {"13", "23", ""},      // no name
                        {"x", "1e2", "т4"},    // no number: 0
                    }),
              nullptr);
    ASSERT_NE(Table(2, {{"30", "40", "А1"}}), nullptr);
    ТочкиВТаблицахПрограммы(*form, tables);
    const auto& points = Geometry().TablePoints;
    ASSERT_EQ(points.size(), 3u);
    EXPECT_EQ(points[0].Name, QStringLiteral("н1"));
    EXPECT_DOUBLE_EQ(points[0].X, 10.5);
    EXPECT_DOUBLE_EQ(points[0].Y, 20.25);
    EXPECT_EQ(points[1].Name, QStringLiteral("т4"));
    EXPECT_DOUBLE_EQ(points[1].X, 0);
    EXPECT_DOUBLE_EQ(points[1].Y, 100);
    EXPECT_EQ(points[2].Name, QStringLiteral("А1"));

    // Within the message section purely numeric names count too.
    startup::Protocol().MessageSection = kSection;
    ТочкиВТаблицахПрограммы(*form, tables);
    ASSERT_EQ(Geometry().TablePoints.size(), 4u);
    EXPECT_EQ(Geometry().TablePoints[1].Name, QStringLiteral("7"));
    EXPECT_DOUBLE_EQ(Geometry().TablePoints[1].X, 11);
}

TEST_F(CoordinateTables, AbsentInstancesAndUnknownTablesGiveNoPoints) {
    ASSERT_NE(Table(1, {{"1", "2", "н1"}}), nullptr);
    ASSERT_NE(Table(2, {{"3", "4", "н2"}}), nullptr);
    document::Instances().SetPresent(1, editor::НомерРаздела(kSection), false);
    const std::vector<CoordinateTable> withUnknown{{kSection, QStringLiteral("НетТакой"), 1, 2, 3},
                                                   {QStringLiteral("НетРаздела"), kTable, 1, 2, 3},
                                                   {kSection, kTable, 1, 2, 3}};
    ТочкиВТаблицахПрограммы(*form, withUnknown);
    ASSERT_EQ(Geometry().TablePoints.size(), 1u);
    EXPECT_EQ(Geometry().TablePoints[0].Name, QStringLiteral("н2"));
}

TEST_F(CoordinateTables, NextPointNumberReadsTheNamesOfTheFirstPresentInstance) {
    ASSERT_NE(Table(1, {{"", "", "1"}, {"", "", "н7"}, {"", "", "Н3"}, {"", "", "5а"}, {"", "", "т2"}, {"", "", ""}}),
              nullptr);
    ASSERT_NE(Table(2, {{"", "", "н100"}}), nullptr);
    EXPECT_EQ(НомерТочкиБольш(*form, tables), 8);
    // Numbers are rounded to the nearest whole, a half to the even neighbour.
    Table(1, {{"", "", "7.5"}});
    EXPECT_EQ(НомерТочкиБольш(*form, tables), 9);
    Table(1, {{"", "", "6.5"}, {"", "", "н2.4"}});
    EXPECT_EQ(НомерТочкиБольш(*form, tables), 7);
    // A number no Long holds is left out.
    Table(1, {{"", "", "1e12"}, {"", "", "4"}});
    EXPECT_EQ(НомерТочкиБольш(*form, tables), 5);
    // Once the first present instance is used, the others are not read, even when it is empty.
    Table(1, {});
    EXPECT_EQ(НомерТочкиБольш(*form, tables), 1);
}

} // namespace

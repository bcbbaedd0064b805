// Painting the point and segment styles into the grids, trimming the last columns of three tables and
// the coordinate limits of a map table.
#include "support/form1_fixture.h"

#include "inherited/geometry.h"
#include "inherited/style_tables.h"
#include "startup/colours.h"

using namespace inherited;

namespace {

// The grid that SetUp paints into; every PointRecord and LineRecord here names its table by this
// key.
const QString kTable = QStringLiteral("ТЛИзмененияТ");
// The fore colour the painting gives to text over a black cell.
constexpr long kWhite = 16777215;

class StyleTables : public testsupport::Form1Test {
protected:
    void SetUp() override {
        Form1Test::SetUp();
        // Geometry is global, so it is reset here to keep styles from another test from being
        // painted.
        Geometry() = GeometryState{};
        BuildNewDocument();
        // The three combos are filled so that names can be matched to items and their pictures; a
        // name that is not among the items gets no picture.
        startup::FillPointMarkCombo(*form().ICm1.at(1));
        startup::FillLineTypeCombo(*form().ICm1.at(2));
        startup::FillColorCombo(*form().ICm1.at(3));
        grid = dynamic_cast<platform::FlexGrid*>(form().Элемент(editor::НомерЗакладки(kTable), 0));
        ASSERT_NE(grid, nullptr);
        // Eleven columns and four rows, so column 10 is the last and row 99 in a record lies
        // beyond the grid.
        grid->SetCols(11);
        grid->SetRows(4);
        // busyWhileMoving starts true and stays true only while every move of the current cell
        // happens with Busy set.
        grid->RowColChange = [this] { busyWhileMoving = busyWhileMoving && editor::Flags().Busy; };
        // A style instance of 0 leaves ApplyStyleTables without a grid, as the end of
        // RecordsThatCannotBePaintedChangeNothing shows.
        Geometry().StyleInstance = 1;
    }

    // Picks the first item with a picture, so the painted cell is expected to get one.
    static QString FirstWithPicture(const std::vector<startup::StyleComboItem>& items) {
        for (const auto& item : items)
            if (item.image > 0) return item.text;
        return {};
    }

    // A record that paints. The blanks around "черный" show that the colour name is written
    // unchanged and still painted as black.
    PointRecord Point(int row) const {
        PointRecord p;
        p.FieldKey = kTable;
        p.Row = row;
        p.Apply = true;
        p.PointMark = FirstWithPicture(startup::PointMarkComboItems());
        p.MarkColour = QStringLiteral("  черный ");
        p.LineType = FirstWithPicture(startup::LineTypeComboItems());
        p.LineColour = QStringLiteral("желтый");
        p.PlusFlag2 = true;
        return p;
    }

    platform::FlexGrid* grid = nullptr;
    bool busyWhileMoving = true;
};

TEST_F(StyleTables, WithoutStylesOnlyTheInCellEditorsAreHidden) {
    form().ICm1.at(2)->SetVisible(true);
    form().txtEdit.SetVisible(true);
    grid->SetTextMatrix(2, 5, QStringLiteral("как было"));
    ApplyStyleTables(form());
    EXPECT_FALSE(form().ICm1.at(2)->Visible());
    EXPECT_FALSE(form().txtEdit.Visible());
    EXPECT_EQ(grid->TextMatrix(2, 5), QStringLiteral("как было"));
    // -1 is the upper bound of an empty style list.
    EXPECT_EQ(startup::PointStylesUBound(), -1);
    EXPECT_EQ(startup::LineStylesUBound(), -1);
}

TEST_F(StyleTables, PaintsAPointRowWithNamesPicturesColoursAndFlags) {
    const PointRecord p = Point(2);
    // Set beforehand: painting leaves column 10 empty, since the plus flag goes to column 9.
    grid->SetTextMatrix(2, 10, QStringLiteral("+"));
    grid->SetCellPicture(2, 6, startup::PointMarkPicture(1)); // a picture the colour name does not have
    Geometry().PointStyles = {p};
    EXPECT_EQ(startup::PointStylesUBound(), 0);
    ApplyStyleTables(form());

    EXPECT_EQ(grid->TextMatrix(2, 5), p.PointMark);
    EXPECT_FALSE(grid->CellPicture(2, 5).isNull());
    EXPECT_EQ(grid->CellPictureAlignment(2, 5), platform::flexAlignRightCenter);
    // The colour name is written as it stands; black is painted as 1, with white text.
    EXPECT_EQ(grid->TextMatrix(2, 6), p.MarkColour);
    EXPECT_EQ(grid->CellBackColor(2, 6), 1);
    EXPECT_EQ(grid->CellForeColor(2, 6), kWhite);
    EXPECT_TRUE(grid->CellPicture(2, 6).isNull()); // "  черный " is no item of the colour combo
    EXPECT_EQ(grid->TextMatrix(2, 7), p.LineType);
    EXPECT_FALSE(grid->CellPicture(2, 7).isNull());
    EXPECT_EQ(grid->TextMatrix(2, 8), QStringLiteral("желтый"));
    EXPECT_FALSE(grid->CellPicture(2, 8).isNull());
    // Back and fore colours for "желтый", which unlike the padded black name is an item of the
    // colour combo and so also gets a picture.
    EXPECT_EQ(grid->CellBackColor(2, 8), 65535);
    EXPECT_EQ(grid->CellForeColor(2, 8), 0);
    EXPECT_EQ(grid->TextMatrix(2, 9), QStringLiteral("+"));
    EXPECT_EQ(grid->TextMatrix(2, 10), QString());
    // The current cell moved with Busy set, and Busy is clear afterwards.
    EXPECT_EQ(grid->Row(), 2);
    EXPECT_EQ(grid->Col(), 8);
    EXPECT_TRUE(busyWhileMoving);
    EXPECT_FALSE(editor::Flags().Busy);
    // Other rows stay as they were.
    for (int c = 1; c < 11; ++c) EXPECT_TRUE(grid->TextMatrix(1, c).isEmpty()) << c;
}

TEST_F(StyleTables, PaintsASegmentRow) {
    LineRecord l;
    l.FieldKey = kTable;
    l.Row = 3;
    l.Apply = true;
    l.LineType = QStringLiteral("нет такой");
    l.LineColour = QString(); // an empty colour is black
    l.PlusFlag = true;
    // A picture set beforehand, so that its removal can be seen.
    grid->SetCellPicture(3, 3, startup::LineTypePicture(1));
    Geometry().LineStyles = {l};
    ApplyStyleTables(form());
    EXPECT_EQ(grid->TextMatrix(3, 3), QStringLiteral("нет такой"));
    EXPECT_TRUE(grid->CellPicture(3, 3).isNull()); // an unknown name clears the picture
    EXPECT_EQ(grid->CellBackColor(3, 4), 1);
    EXPECT_EQ(grid->CellForeColor(3, 4), kWhite);
    EXPECT_EQ(grid->TextMatrix(3, 5), QStringLiteral("+"));
    EXPECT_TRUE(grid->TextMatrix(3, 9).isEmpty());
}

TEST_F(StyleTables, RecordsThatCannotBePaintedChangeNothing) {
    // Three records that cannot paint: one not applied, one naming a table that is not there, and
    // one past the last row.
    PointRecord off = Point(1);
    off.Apply = false;
    PointRecord unknown = Point(1);
    unknown.FieldKey = QStringLiteral("НетТакойТаблицы");
    PointRecord beyond = Point(99); // a row the grid does not have
    // The current cell holds a text of its own, which must survive the painting.
    grid->SetRow(1);
    grid->SetCol(1);
    grid->SetText(QStringLiteral("текущая"));
    Geometry().PointStyles = {off, unknown, beyond};
    ApplyStyleTables(form());
    for (int c = 1; c < 11; ++c) EXPECT_EQ(grid->CellBackColor(1, c), 0) << c;
    EXPECT_EQ(grid->TextMatrix(1, 1), QStringLiteral("текущая"));
    for (int c = 2; c < 11; ++c) EXPECT_TRUE(grid->TextMatrix(1, c).isEmpty()) << c;
    // Busy is clear afterwards even when nothing was painted.
    EXPECT_FALSE(editor::Flags().Busy);

    // Without a style instance there is no grid.
    Geometry().StyleInstance = 0;
    Geometry().PointStyles = {Point(1)};
    ApplyStyleTables(form());
    EXPECT_TRUE(grid->TextMatrix(1, 5).isEmpty());
    EXPECT_FALSE(editor::Flags().Busy);
}

TEST_F(StyleTables, TrimsTheLastColumnOnlyAtTheGivenCount) {
    // The built-in definitions have none of the three tables: nothing changes.
    TrimTableColumns(form(), false);
    EXPECT_EQ(grid->Cols(), 11);

    // Renaming the rows of three existing grids gives each of them one of the keys
    // TrimTableColumns looks for.
    const QString keys[] = {"ИДДокументы", "ИДГеоОснова", "ИДСистемыКоординат"};
    const QString tables[] = {"ТЛИзмененияТ", "XMLДопФайлы", "ЗУПриродОб"};
    platform::FlexGrid* grids[3] = {};
    for (int i = 0; i < 3; ++i) {
        const int row = editor::НомерЗакладки(tables[i]);
        grids[i] = dynamic_cast<platform::FlexGrid*>(form().Элемент(row, 0));
        ASSERT_NE(grids[i], nullptr) << i;
        editor::Defs().sI[row] = keys[i];
    }
    struct Case {
        int before[3];
        bool skip;
        int after[3];
    };
    // Each table loses its last column only when it has exactly 22, 7 or 3 columns respectively.
    // skip true leaves all of them, and a count one off either way is kept.
    const Case cases[] = {
        {{22, 7, 3}, false, {21, 6, 2}},
        {{22, 7, 3}, true, {22, 7, 3}},
        {{21, 8, 4}, false, {21, 8, 4}},
        {{23, 6, 2}, false, {23, 6, 2}},
    };
    for (const auto& c : cases) {
        for (int i = 0; i < 3; ++i) grids[i]->SetCols(c.before[i]);
        TrimTableColumns(form(), c.skip);
        for (int i = 0; i < 3; ++i) EXPECT_EQ(grids[i]->Cols(), c.after[i]) << keys[i].toStdString();
    }
}

// A mapping program that records what it was asked.
class RecordingMap : public MapApplication {
public:
    // Records each call and answers the attribute times ten, so the result shows which code was
    // asked; answers false gives no value.
    std::optional<double> TableInfo(const QString& table, qint16 attribute) override {
        calls.push_back({table, attribute});
        if (!answers) return std::nullopt;
        return attribute * 10.0;
    }
    struct Call {
        QString table;
        qint16 attribute;
    };
    std::vector<Call> calls;
    bool answers = true;
};

TEST(CoordLimit, AsksForTheAttributeCodeOfEachLimitName) {
    // minX, minY, maxX and maxY ask for codes 25 to 28, and the table name is passed exactly as
    // given, punctuation and all.
    const std::pair<const char*, qint16> cases[] = {{"minX", 25}, {"minY", 26}, {"maxX", 27}, {"maxY", 28}};
    for (const auto& [name, code] : cases) {
        RecordingMap map;
        const auto value = GetCoordLimit(&map, QStringLiteral("Участки; DROP"), QString::fromLatin1(name));
        ASSERT_EQ(map.calls.size(), 1u) << name;
        EXPECT_EQ(map.calls[0].table, QStringLiteral("Участки; DROP"));
        EXPECT_EQ(map.calls[0].attribute, code);
        EXPECT_EQ(value, std::optional<double>(code * 10.0)) << name;
    }
}

TEST(CoordLimit, AnotherLimitNameGivesTheMarkerValueWithoutAsking) {
    // Names are matched with case, so "MinX" and "maxy" are not limit names, and neither is an
    // empty or an unknown one.
    for (const char* name : {"MinX", "maxy", "", "minZ"}) {
        RecordingMap map;
        EXPECT_EQ(GetCoordLimit(&map, QStringLiteral("T"), QString::fromLatin1(name)), std::optional<double>(0.99999));
        EXPECT_TRUE(map.calls.empty()) << name;
    }
}

TEST(CoordLimit, AMissingOrSilentProgramGivesNoValue) {
    NoMapApplication none;
    // A program that gives no answer, no program at all, and one whose answer fails all give no
    // value.
    EXPECT_FALSE(GetCoordLimit(&none, QStringLiteral("T"), QStringLiteral("maxY")).has_value());
    EXPECT_FALSE(GetCoordLimit(nullptr, QStringLiteral("T"), QStringLiteral("minX")).has_value());
    RecordingMap failing;
    failing.answers = false;
    EXPECT_FALSE(GetCoordLimit(&failing, QStringLiteral("T"), QStringLiteral("minY")).has_value());
}

} // namespace

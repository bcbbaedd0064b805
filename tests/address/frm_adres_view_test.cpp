// The address dialog on the screen, opened from the "Заполнить" button of the "Физлицо" tab: Москва г,
// Тверская ул and house 9 picked from the small classifier, then OK fills the field. With
// ZELENTAR_SCREENSHOT set to a file name the dialog is saved there (with and without a classifier).
#include "address/frm_adres.h"
#include "kladr_fixture.h"
#include "settings/browse_address.h"
#include "support/form1_fixture.h"
#include "editor/window_core.h"
#include "xml/export.h"

#include "platform/settings_store.h"
#include "platform/app.h"

#include <QApplication>
#include <QClipboard>
#include <QPixmap>
#include <QTest>
#include <QTimer>
#include <QWidget>
#include <functional>
#include <vector>

using namespace editor;

namespace {

QString S(const char* utf8) {
    return QString::fromUtf8(utf8);
}

QString shotFile;
int step = 0;

void Pick(address::frmAdres& d, int level, const QString& item) {
    d.Com[level].SetFocus();
    d.Com_GotFocus(level);
    for (int i = 0; i < d.Com[level].ListCount(); ++i)
        if (d.Com[level].List(i) == item) d.Com[level].ChooseItem(i);
    d.Com_Validate(level);
}

// Shows the dialog as the program does and works it as a user would once it is on the screen.
void ShowAndWork(const QString& owner, editor::Form1* main) {
    address::frmAdres d;
    d.isOwner = owner;
    d.MainEditor = main;
    QTimer::singleShot(0, [&d] {
        if (d.DatabaseOpen) {
            Pick(d, 0, S("Москва г"));
            Pick(d, 6, S("Тверская ул"));
            d.Com[7].SetText(S("9"));
            d.Com_Validate(7);
        } else {
            d.Com[0].SetText(S("Тверь г"));
            d.Com[6].SetText(S("Советская ул"));
        }
        QApplication::processEvents();
        if (!shotFile.isEmpty() && d.View()) d.View()->grab().save(shotFile + QString("-%1.png").arg(++step));
        d.Command1_Click();
    });
    d.Show(true);
}

// Types a text into the focused widget, a key for each character.
void TypeKeys(const QString& text) {
    for (const QChar ch : text) {
        QWidget* w = QApplication::focusWidget();
        if (!w) break;
        if (ch.unicode() < 128)
            QTest::keyClick(w, ch.toLatin1());
        else
            QTest::sendKeyEvent(QTest::Click, w, Qt::Key_unknown, QString(ch), Qt::NoModifier);
    }
    QApplication::processEvents();
}

// What the user types into the window without a classifier, level by level, with the keys.
const std::pair<int, const char*> kTypedParts[] = {
    {0, "Тверская обл"}, {5, "д. Выселки"}, {6, "ул. Набережная"}, {7, "д. 5"},
    {8, "к 2"},          {9, "стр.1"},      {10, "кв. 12"},
};

// Shows the dialog as the program does; once it is active, the user works each part `work` is given (its level) in
// turn: clicks its list, types its text (or does what `work` does) and leaves it with Tab; then clicks OK with the
// mouse.
void ShowAndWorkParts(const QString& owner, editor::Form1* main, const std::vector<int>& levels,
                      const std::function<void(address::frmAdres& d, size_t part)>& work) {
    address::frmAdres d;
    d.isOwner = owner;
    d.MainEditor = main;
    QTimer::singleShot(0, [&] {
        QWidget* window = d.View();
        if (!window) {
            ADD_FAILURE() << "the dialog is not shown";
            d.Command2_Click();
            return;
        }
        window->activateWindow();
        QApplication::setActiveWindow(window);
        EXPECT_TRUE(QTest::qWaitForWindowActive(window));
        for (size_t part = 0; part < levels.size(); ++part) {
            QWidget* list = d.Com[levels[part]].View();
            EXPECT_TRUE(list) << levels[part];
            if (!list) continue;
            QTest::mouseClick(list, Qt::LeftButton, {}, QPoint(10, list->height() / 2));
            QApplication::processEvents();
            work(d, part);
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            QApplication::processEvents();
        }
        QTest::mouseClick(d.Command1.View(), Qt::LeftButton);
    });
    d.Show(true);
}

// The user types each part's text with the keys.
void ShowAndType(const QString& owner, editor::Form1* main) {
    std::vector<int> levels;
    for (const auto& part : kTypedParts) levels.push_back(part.first);
    ShowAndWorkParts(owner, main, levels,
                     [](address::frmAdres&, size_t part) { TypeKeys(QString::fromUtf8(kTypedParts[part].second)); });
}

// The paste keys of a part's edit box, which the window has no paste command of its own for, each after the whole
// part's text is selected: a text of lines goes in joined into one line as a whole, the blank of its line break kept
// where it shares its start or its end with the text it replaces; nothing but line breaks changes nothing.
struct PastedPart {
    int level;
    const char* holds;
    const char* pasted;
    Qt::Key key;
    Qt::KeyboardModifier modifier;
    const char* gives;
};
const PastedPart kPastedParts[] = {
    {5, "Doc I1", "Doc\r\nI2", Qt::Key_V, Qt::ControlModifier, "Doc I2"},
    {6, "ab", "a\r\nb", Qt::Key_Insert, Qt::ShiftModifier, "a b"},
    {7, "Doc", "X\r\nDoc", Qt::Key_V, Qt::ControlModifier, "X Doc"},
    {10, "12", "\r\n", Qt::Key_V, Qt::ControlModifier, "12"},
};

// The user types each part's text, selects it all and pastes over it with the keys.
void ShowAndPaste(const QString& owner, editor::Form1* main) {
    std::vector<int> levels;
    for (const PastedPart& p : kPastedParts) levels.push_back(p.level);
    ShowAndWorkParts(owner, main, levels, [](address::frmAdres& d, size_t part) {
        const PastedPart& p = kPastedParts[part];
        TypeKeys(QString::fromUtf8(p.holds));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_A, Qt::ControlModifier);
        QGuiApplication::clipboard()->setText(QString::fromUtf8(p.pasted));
        QTest::keyClick(QApplication::focusWidget(), p.key, p.modifier);
        QApplication::processEvents();
        EXPECT_EQ(d.Com[p.level].Text().toStdString(), p.gives) << p.level;
    });
}

class FrmAdresView : public testsupport::Form1Test {
protected:
    // The main window shown with a "Физлицо" section, the settings naming no classifier: the button that opens the
    // address dialog over the section's address, or null.
    platform::Control* AddressButtonWithoutClassifier() {
        Form1& f = form();
        f.SetWidth(12000);
        f.SetHeight(9000);
        f.Show();
        QApplication::processEvents();
        f.ДобавитьРаздел(S("Физлицо"), true);
        QApplication::processEvents();
        f.Элемент(НомерЗакладки(S("ПутьККладр")), 0)->SetText(HomePath() + "/none.sqlite");
        return f.Элемент(НомерЗакладки(S("ИДАдресФЛXML")), 3);
    }
    // The button clicked, the dialog it opens worked by `shower`.
    static void ClickWith(platform::Control& button, void (*shower)(const QString&, editor::Form1*)) {
        settings::SetAddressDialogShower(shower);
        button.RaiseClick();
        settings::SetAddressDialogShower(nullptr);
    }
};

// An address typed with the keys into the window without a classifier, each part with its type in front ("ул.
// Набережная", "д. 5", "к 2"), reaches the built document with those types and the names and numbers alone.
TEST_F(FrmAdresView, PartsTypedWithTheirTypesInFrontReachTheBuiltDocument) {
    Form1& f = form();
    const int row = НомерЗакладки(S("ИДАдресФЛXML"));
    const int textRow = НомерЗакладки(S("ИДАдресФЛ"));
    platform::Control* button = AddressButtonWithoutClassifier();
    ASSERT_NE(button, nullptr);
    ClickWith(*button, &ShowAndType);
    EXPECT_EQ(f.Элемент(row, 0)->Text(), S("'''Тверская обл'''д. Выселки'ул. Набережная'д. 5'к 2'кв. 12'стр.1'''''"));
    EXPECT_EQ(f.Элемент(textRow, 0)->Text(), S("Тверская обл, д. Выселки, ул. Набережная, д. 5, к 2, стр.1, кв. 12"));

    platform::XmlDocument doc;
    {
        const editor::WindowCore::ReadForOutput output(f);
        xml::BuildExportDocument(f, doc, true, output.Reading());
    }
    const platform::XmlNode location = doc.DocumentElement().SelectSingleNode(S("//Declarant/Person/Location"));
    ASSERT_TRUE(location) << doc.Serialize().toStdString();
    const struct {
        const char* element;
        const char* type;
        const char* attribute;
        const char* value;
    } expected[] = {
        {"Locality", "д", "Name", "Выселки"}, {"Street", "ул", "Name", "Набережная"},
        {"Level1", "д", "Value", "5"},        {"Level2", "корп", "Value", "2"},
        {"Level3", "строен", "Value", "1"},   {"Apartment", "кв", "Value", "12"},
    };
    for (const auto& e : expected) {
        SCOPED_TRACE(e.element);
        const platform::XmlNode part = location.SelectSingleNode(S(e.element));
        ASSERT_TRUE(part) << doc.Serialize().toStdString();
        EXPECT_EQ(part.Attribute(S("Type")), S(e.type));
        EXPECT_EQ(part.Attribute(S(e.attribute)), S(e.value));
    }
    f.Hide();
}

TEST_F(FrmAdresView, AddressButtonOfPersonTabFillsTheFieldFromTheDialog) {
    shotFile = qEnvironmentVariable("ZELENTAR_SCREENSHOT");
    platform::SaveSetting(platform::ProgramName(), QStringLiteral("User"), QStringLiteral("QNewPart"),
                          QStringLiteral("0"));
    Form1& f = form();
    f.Show();
    QApplication::processEvents();
    const int row = НомерЗакладки(S("ИДАдресФЛXML"));
    const int textRow = НомерЗакладки(S("ИДАдресФЛ"));
    f.TS1.SetSelectedItem(f.TS1.Item(НомерРаздела(S("Физлицо")) + 1));
    QApplication::processEvents();
    platform::Control* button = f.Элемент(row, 3);
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->Caption(), S("Заполнить"));
    settings::SetAddressDialogShower(&ShowAndWork);

    f.Элемент(НомерЗакладки(S("ПутьККладр")), 0)->SetText(testsupport::SmallKladrStore());
    button->RaiseClick();
    EXPECT_EQ(f.Элемент(row, 0)->Text(), S("7700000000000010001''125009'Москва г''''Тверская ул'9''''''''"));
    EXPECT_EQ(f.Элемент(textRow, 0)->Text(), S("Москва г, Тверская ул, 9"));

    f.Элемент(НомерЗакладки(S("ПутьККладр")), 0)->SetText(HomePath() + "/none.sqlite");
    button->RaiseClick();
    EXPECT_EQ(f.Элемент(textRow, 0)->Text(), S("Тверь г, Советская ул, 9"));
    settings::SetAddressDialogShower(nullptr);
    f.Hide();
}

// Lines pasted into the parts of the window without a classifier reach the address as the parts showed them.
TEST_F(FrmAdresView, LinesPastedIntoAPartGoInJoinedAsAWhole) {
    platform::Control* button = AddressButtonWithoutClassifier();
    ASSERT_NE(button, nullptr);
    ClickWith(*button, &ShowAndPaste);
    Form1& f = form();
    const QString text = f.Элемент(НомерЗакладки(S("ИДАдресФЛ")), 0)->Text();
    EXPECT_TRUE(text.contains(S("Doc I2")) && text.contains(S("a b")) && text.contains(S("X Doc")) &&
                text.contains(S("12")))
        << text.toStdString();
    f.Hide();
}

} // namespace

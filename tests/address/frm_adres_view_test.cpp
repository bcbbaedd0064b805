// The address dialog on the screen, opened from the "Заполнить" button of the "Физлицо" tab: Москва г,
// Тверская ул and house 9 picked from the small classifier, then OK fills the field. With
// ZELENTAR_SCREENSHOT set to a file name the dialog is saved there (with and without a classifier).
#include "address/frm_adres.h"
#include "kladr_fixture.h"
#include "settings/browse_address.h"
#include "support/form1_fixture.h"

#include "platform/settings_store.h"
#include "platform/app.h"

#include <QApplication>
#include <QPixmap>
#include <QTimer>
#include <QWidget>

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

class FrmAdresView : public testsupport::Form1Test {};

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

} // namespace

// The splash window shown while the program starts: names and version of the program; it closes
// itself after a second, on a key that types a character, or on a click on it.
#pragma once

#include "controls/form.h"
#include "controls/fields/frame.h"
#include "controls/fields/label.h"
#include "controls/fields/line.h"
#include "controls/timer.h"

namespace startup {

class frmSplash : public platform::Form {
public:
    // intervalMs: how long the window stays when nothing closes it.
    explicit frmSplash(int intervalMs = 1000);

    platform::Frame Frame1;
    platform::Label lblSubtitle;
    platform::Label lblCompanyProduct;
    platform::Line Line1;
    platform::PictureBox imgLogo;
    platform::Label lblProductName;
    platform::Label Label1;
    platform::Label lblVersion;
    platform::Frame Рамка1;
    platform::Label Метка1;
    platform::Label lblWarning;
    platform::Timer Часы1;

private:
    void FormLoad();
    void Close();
};

// Shows the splash window modally and returns when it has closed.
void ShowSplash(int intervalMs = 1000);

} // namespace startup

// The tab change of the second editor: the tab left is cleared away, the new tab is laid out at the
// scroll position it had when it was left, and an instance not yet added is offered.
#include "startup/grid_helpers.h"
#include "startup/text_routines.h"
#include "subdoc/frm_md_multi.h"

namespace subdoc {

using startup::CaptionNumber;

void frmMDMulti::TS1_BeforeClick() {
    const platform::Tab* tab = TS1.SelectedItem();
    if (!tab) return;
    int i = CaptionNumber(tab);
    if (i <= 0) i = 1;
    const int s = НомерРаздела(tab->Tag);
    if (s < 0) return;
    InstancesM.SetScroll(i, s, VS1.Value());
}

void frmMDMulti::TS1_Click() {
    // 1., 2.
    УбратьКомбо();
    HideBrowseButtons();
    nadomneM = false;
    ybratM = true;
    const platform::Tab* tab = TS1.SelectedItem();
    const QString tag = tab ? tab->Tag : QString();
    // 3. The tab shown so far is hidden.
    if (VS1.Value() != 0) {
        nadomneM = true;
        LayoutTab(CurrentTabKey, CurrentTabInstance);
        VS1.SetValue(0);
        nadomneM = false;
    }
    // 4.
    int i = CaptionNumber(tab);
    if (i == 0) i = 1;
    if (!CurrentTabKey.isEmpty() && CurrentTabKey != tag) {
        LayoutTab(CurrentTabKey, CurrentTabInstance);
    } else if (CurrentTabKey == tag && CurrentTabInstance != i) {
        nadomneM = true;
        LayoutTab(CurrentTabKey, CurrentTabInstance);
        nadomneM = false;
    }
    // 5., 6.
    const int s = НомерРаздела(tag);
    VS1.SetMin(0);
    VS1.SetMax(DefsM.FieldCount() + 1);
    // 7.
    const int remembered = s < 0 ? 0 : InstancesM.Scroll(i, s);
    if (tag != CurrentTabKey || remembered == 0) {
        if (remembered <= VS1.Max()) {
            // The change lays out the tab left, hidden: it must not stay under the new one.
            nadomneM = true;
            VS1.SetValue(remembered);
            nadomneM = false;
        }
        if (s >= 0) Frame1.SetCaption(DefsM.SectionTitles[s]);
        QString key = tag;
        LayoutTab(key, i);
        CurrentTabKey = tag;
        CurrentTabInstance = i;
    } else if (remembered <= VS1.Max()) {
        CurrentTabKey = tag;
        CurrentTabInstance = i;
        VS1.SetValue(remembered);
    }
    // 8.
    ybratM = true;
    if (!bezvoprM && s >= 0) OfferOptionalSection(s, i);
}

void frmMDMulti::VS1_Change() {
    LayoutTab(CurrentTabKey, CurrentTabInstance);
}

} // namespace subdoc

// The routine that puts every program-wide state back to how the program starts.
#include "editor/program_state.h"

#include "document/instance_state.h"
#include "editor/definitions.h"
#include "editor/editor_state.h"
#include "editor/lookups.h"
#include "settings/xml_params.h"
#include "startup/protocol.h"
#include "support/fresh_env.h"

#include <gtest/gtest.h>

using namespace editor;

namespace {

// Only the fresh environment is needed, because the test sets every state itself.
class ProgramState : public testsupport::FreshEnvironment {};

} // namespace

TEST_F(ProgramState, EveryProgramWideStateStartsAfresh) {
    // Built first so that, after the reset, a field count of 0 shows the definitions were emptied
    // too.
    BuildDefinitions();
    // Each state is moved away from its starting value, so every check below can only pass if the
    // reset itself put it back.
    Flags().Loading = Flags().Busy = Flags().NoSave = Flags().tbl = true;
    Dialogs().DialogResult = true;
    Dialogs().ChosenValue = "x";
    AddressValues().AddressValueElement = 7;
    Layout().nadomne = Layout().ybrat = -1;
    Layout().CurrentTabKey = "ЗУПриродОб";
    User().sOpenPath = "/a";
    Calculations().SetText(5, "1");
    LookupMemory().TableRow = 3;
    document::Instances().SetPresent(1, 0, true);
    settings::XmlParameters().XmlFilePrefix = "p";
    startup::Protocol().ErrorCount = 2;

    // Resets the editor, document-instance, settings and startup-protocol state in one call.
    ResetProgramState();

    EXPECT_FALSE(Flags().Loading || Flags().Busy || Flags().NoSave || Flags().tbl);
    EXPECT_FALSE(Dialogs().DialogResult);
    EXPECT_TRUE(Dialogs().ChosenValue.isEmpty());
    // Unlike most values, this one starts at -1, not 0.
    EXPECT_EQ(AddressValues().AddressValueElement, -1);
    EXPECT_EQ(Layout().nadomne, 0);
    EXPECT_EQ(Layout().ybrat, 0);
    EXPECT_TRUE(Layout().CurrentTabKey.isEmpty());
    EXPECT_TRUE(User().sOpenPath.isEmpty());
    EXPECT_TRUE(Calculations().Text(5).isEmpty());
    EXPECT_EQ(LookupMemory().TableRow, 0);
    EXPECT_EQ(Defs().FieldCount(), 0);
    EXPECT_FALSE(document::Instances().Present(1, 0));
    EXPECT_TRUE(settings::XmlParameters().XmlFilePrefix.isEmpty());
    EXPECT_EQ(startup::Protocol().ErrorCount, 0);
}

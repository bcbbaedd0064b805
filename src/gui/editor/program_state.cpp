/*
 * ResetProgramState assigns a default-constructed value to each program-wide state. It clears the
 * calculation and definition tables through their Clear calls and resets the subdocument
 * catalogue.
 */
#include "editor/program_state.h"

#include "address/frm_adres.h"
#include "dialogs/small_dialogs.h"
#include "document/instance_state.h"
#include "editor/definitions.h"
#include "editor/editor_state.h"
#include "editor/lookups.h"
#include "settings/choosers.h"
#include "settings/xml_params.h"
#include "startup/protocol.h"
#include "subdoc/frm_md_multi.h"

namespace editor {

void ResetProgramState() {
    Flags() = EditorFlags{};
    address::Notes() = address::AddressNotes{};
    Dialogs() = DialogExchange{};
    AddressValues() = AddressExchange{};
    Layout() = LayoutState{};
    User() = UserValues{};
    dialogs::Picks() = dialogs::PickerValues{};
    settings::Choosers() = settings::ChooserState{};
    Calculations().Clear();
    LookupMemory() = RememberedRows{};
    // Definitions are emptied here and stay empty until a window builds them again.
    Defs().Clear();
    document::Instances() = document::SectionInstanceState{};
    settings::XmlParameters() = settings::XmlExportParameters{};
    startup::Protocol() = startup::ProtocolState{};
    subdoc::Exchange() = subdoc::SubdocExchange{};
    subdoc::MFlags() = subdoc::SubdocFlags{};
    subdoc::ResetCatalogue();
}

} // namespace editor

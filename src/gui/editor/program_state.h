// Puts every program-wide state back to how the program starts: the editor's flags and exchange values, the small
// windows' and choosers' exchange values, the layout state, the "User" values, the calculated texts, the remembered
// lookup rows, the definition tables (empty until a window builds them), the section-instance state, the XML export
// parameters, the protocol state and the shared flags of the second editor. Every test fixture calls it before its
// test; a new piece of program-wide state is reset here.
#pragma once

namespace editor {

void ResetProgramState();

} // namespace editor

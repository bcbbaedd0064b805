// A message box style flag of our own beyond the platform's: in a Yes/No box whose No leaves things as they are,
// Esc answers No (MsgBoxEscapeResult gives vbNo). Without it a Yes/No box stays open on Esc.
#pragma once

namespace platform {

inline constexpr int vbEscapeNo = 0x2000000;

} // namespace platform

/*
 * Declares one free function of namespace editor, ShowMainWindow, which takes and returns nothing.
 */
#pragma once

namespace editor {
void ShowMainWindow();
}

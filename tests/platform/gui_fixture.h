// A fixture for the tests of the controls: its own program folder and settings store, and a
// helper to show a window offscreen and give it the focus.
#pragma once

#include "controls/form.h"
#include "support/fresh_env.h"

#include <QApplication>
#include <QTest>
#include <QWidget>
#include <gtest/gtest.h>

class GuiTest : public testsupport::FreshEnvironment {
protected:
    // Shows the form and makes its window the active one, so that focus changes reach the controls.
    static bool ShowActive(platform::Form& form) {
        form.Show();
        QWidget* w = form.View();
        if (!w) return false;
        w->activateWindow();
        QApplication::setActiveWindow(w);
        return QTest::qWaitForWindowActive(w);
    }
};

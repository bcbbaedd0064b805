// A fixture for the tests of the controls: its own program folder and settings store, and a
// helper to show a window offscreen and give it the focus.
#pragma once

#include "platform/form.h"

#include <QApplication>
#include <QTemporaryDir>
#include <QTest>
#include <QWidget>
#include <gtest/gtest.h>

class GuiTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(home_.isValid());
        qputenv("ZELENTAR_HOME", home_.filePath("home").toUtf8());
        qputenv("XDG_CONFIG_HOME", home_.filePath("config").toUtf8());
        qputenv("XDG_DATA_HOME", home_.filePath("data").toUtf8());
    }
    // Shows the form and makes its window the active one, so that focus changes reach the controls.
    static bool ShowActive(platform::Form& form) {
        form.Show();
        QWidget* w = form.View();
        if (!w) return false;
        w->activateWindow();
        QApplication::setActiveWindow(w);
        return QTest::qWaitForWindowActive(w);
    }

private:
    QTemporaryDir home_;
};

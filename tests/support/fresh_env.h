// A test fixture that gives each test a fresh program folder (ZELENTAR_HOME), settings store
// (XDG_CONFIG_HOME) and data folder (XDG_DATA_HOME), and puts the previous values back after it.
// Every program-wide state starts afresh, as when the program starts.
#pragma once

#include "editor/program_state.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace testsupport {

class FreshEnvironment : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(home_.isValid() && config_.isValid() && data_.isValid());
        saved_[0] = qgetenv("ZELENTAR_HOME");
        saved_[1] = qgetenv("XDG_CONFIG_HOME");
        saved_[2] = qgetenv("XDG_DATA_HOME");
        qputenv("ZELENTAR_HOME", home_.path().toUtf8());
        qputenv("XDG_CONFIG_HOME", config_.path().toUtf8());
        qputenv("XDG_DATA_HOME", data_.path().toUtf8());
        editor::ResetProgramState();
    }
    void TearDown() override {
        qputenv("ZELENTAR_HOME", saved_[0]);
        qputenv("XDG_CONFIG_HOME", saved_[1]);
        qputenv("XDG_DATA_HOME", saved_[2]);
    }
    QString HomePath() const { return home_.path(); }
    QString ConfigPath() const { return config_.path(); }
    QString DataPath() const { return data_.path(); }

private:
    QTemporaryDir home_, config_, data_;
    QByteArray saved_[3];
};

} // namespace testsupport

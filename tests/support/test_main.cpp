// The one main of every test program: an offscreen application (unless a platform is named) with
// Qt's Russian texts and the Qt prompter as the default, so that a test that installs no scripted prompter behaves as
// the program does.
#include "platform/prompter_qt.h"
#include "platform/translations.h"

#include <QApplication>
#include <gtest/gtest.h>

int main(int argc, char** argv) {
    if (qgetenv("QT_QPA_PLATFORM").isEmpty()) qputenv("QT_QPA_PLATFORM", QByteArray("offscreen"));
    QApplication app(argc, argv);
    platform::LoadQtTranslations();
    platform::UseQtPrompterByDefault();
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}

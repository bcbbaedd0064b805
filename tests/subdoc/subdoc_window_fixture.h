// Second editor windows for tests: a fresh environment, the test definition set of
// tests/fixtures/subdoc in the catalogue, the main editor's built-in definitions, a scripted
// prompter, and nested windows shown without a modal loop.
#pragma once

#include "editor/definitions.h"
#include "platform/units.h"
#include "settings/setting_keys.h"
#include "subdoc/frm_md_multi.h"
#include "support/fresh_env.h"
#include "support/scripted_prompter.h"
#include "support/source_paths.h"

#include <QApplication>
#include <QFile>
#include <QTest>
#include <QWidget>
#include <functional>
#include <memory>

namespace testsupport {

// The text of a fixture file of the definition set with its line breaks taken out.
inline QString SubdocFixtureText(const QString& name) {
    QFile file(testsupport::FixturePath("subdoc/") + name);
    if (!file.open(QIODevice::ReadOnly)) return {};
    QString text = QString::fromUtf8(file.readAll());
    text.remove(QLatin1Char('\r'));
    text.remove(QLatin1Char('\n'));
    return text;
}

// Puts the test definition set into the catalogue.
inline void LoadSubdocFixture() {
    subdoc::ResetCatalogue();
    subdoc::SubdocCatalogue& c = subdoc::Catalogue();
    const std::vector<QString> v = editor::SplitDefinitionLiteral(SubdocFixtureText(QStringLiteral("sections.txt")));
    for (size_t at = 0; at + 7 <= v.size(); at += 7) {
        c.SectionKeys.push_back(v[at]);
        c.SectionTitles.push_back(v[at + 1]);
        c.SectionCaptions.push_back(v[at + 2]);
        c.SectionExtraFlag1.push_back(v[at + 3]);
        c.SectionExtraFlag2.push_back(v[at + 4]);
        c.SectionMandatory.push_back(v[at + 5] == QStringLiteral("1"));
        c.SectionMultiple.push_back(v[at + 6] == QStringLiteral("1"));
    }
    c.FieldText = SubdocFixtureText(QStringLiteral("fields.txt"));
    c.ClassifierText = SubdocFixtureText(QStringLiteral("classifiers.txt"));
}

class SubdocTest : public FreshEnvironment {
protected:
    void SetUp() override {
        FreshEnvironment::SetUp();
        editor::BuildDefinitions();
        LoadSubdocFixture();
        // The offer to add an optional section is asked only by the tests about it.
        settings::keys::QNewPart().Write(QStringLiteral("0"));
        // A nested window is loaded and then worked by the test's routine, if any; ShowNested unloads it.
        subdoc::SetSubEditorShower([this](subdoc::frmMDMulti& w) {
            w.Show(false);
            if (!w.IsLoaded()) return;
            w.SetWidth(10500);
            w.SetHeight(13000);
            if (!nestedWork.empty()) {
                auto work = std::move(nestedWork.front());
                nestedWork.erase(nestedWork.begin());
                work(w);
            }
        });
    }
    void TearDown() override {
        windows.clear();
        subdoc::SetSubEditorShower(nullptr);
        subdoc::SetSubdocAddressShower(nullptr);
        subdoc::ResetCatalogue();
        editor::BuildDefinitions();
        FreshEnvironment::TearDown();
    }

    static constexpr int kWidth = 10500, kHeight = 13000;

    // A window for a section, built as a load builds it, over no owner, and made the active window.
    subdoc::frmMDMulti& Open(const QString& section, const QString& title = QStringLiteral("Окно")) {
        auto w = std::make_unique<subdoc::frmMDMulti>();
        w->sRVers = section;
        w->formname = title;
        w->Show(false);
        w->SetWidth(kWidth);
        w->SetHeight(kHeight);
        windows.push_back(std::move(w));
        MakeActive(*windows.back());
        return *windows.back();
    }

    // The window made the active one, as the user's click makes it, and its size as asked: on an X server
    // the window manager answers both later.
    static void MakeActive(subdoc::frmMDMulti& w) {
        if (QWidget* view = w.View()) {
            view->activateWindow();
            QApplication::setActiveWindow(view);
            (void)QTest::qWaitForWindowActive(view);
            const QSize asked(platform::TwipsToPixelsX(kWidth), platform::TwipsToPixelsY(kHeight));
            (void)QTest::qWaitFor([&] { return view->size() == asked; }, 2000);
        }
    }

    // What the test does with the next nested windows, in order.
    std::vector<std::function<void(subdoc::frmMDMulti&)>> nestedWork;
    std::vector<std::unique_ptr<subdoc::frmMDMulti>> windows;
    ScopedPrompter prompts;
};

} // namespace testsupport

// What reads a window's document for output takes the token of an open output scope, and only a scope that is
// open gives one: these are checked as the program is compiled. Each check that a way is refused stands beside
// one that the right way is taken, so that none holds only because the name it tries is wrong.
#include "document/form1_fields.h"
#include "editor/form1.h"
#include "sign/sign_command.h"
#include "xml/zip_archive.h"

#include <concepts>
#include <type_traits>
#include <utility>
#include <vector>

namespace {

using editor::OutputReading;
using Scope = editor::WindowCore::ReadForOutput;

// The token of a scope: from a scope held by name, not from a temporary that ends with the statement.
template <class S>
concept GivesReading = requires(const S& held) {
    { held.Reading() } -> std::same_as<const OutputReading&>;
};
template <class S>
concept GivesReadingWhenTemporary = requires(S&& temporary) {
    std::move(temporary).Reading();
};
static_assert(GivesReading<Scope>);
static_assert(!GivesReadingWhenTemporary<Scope>);
static_assert(!GivesReadingWhenTemporary<const Scope>);

// No token is made or copied but by a scope.
static_assert(!std::is_default_constructible_v<OutputReading>);
static_assert(!std::is_copy_constructible_v<OutputReading>);

// The document file's view of the main window's fields.
static_assert(std::is_constructible_v<document::Form1Fields, editor::Form1&, const OutputReading&>);
static_assert(!std::is_constructible_v<document::Form1Fields, editor::Form1&>);
// The fields as opening a document fills them give no values to read out.
template <class Fields>
concept ReadsValues = requires(const Fields& f) {
    f.Text(1, 0);
    f.Check(1, 0);
    f.Date(1, 0);
    f.Cell(1, 0, 1, 1);
    f.GridRows(1, 0);
};
template <class Fields>
concept FillsValues = requires(Fields& f) {
    f.SetText(1, 0, QString());
    f.SetCell(1, 0, 1, 1, QString(), 0);
};
static_assert(ReadsValues<document::Form1Fields>);
static_assert(FillsValues<document::Form1FieldsToFill>);
static_assert(!ReadsValues<document::Form1FieldsToFill>);

// The attached files of the tables.
template <class Form>
concept ListsAttachedFiles = requires(Form& form, const OutputReading& reading) {
    xml::AttachedFiles(form, reading);
};
template <class Form>
concept ListsAttachedFilesUnread = requires(Form& form, std::vector<xml::AttachedFile>* inSubFolders) {
    xml::AttachedFiles(form);
    xml::AttachedFiles(form, inSubFolders);
};
static_assert(ListsAttachedFiles<editor::Form1>);
static_assert(!ListsAttachedFilesUnread<editor::Form1>);

// The settings fields of the first instance that an output reads.
template <class Form>
concept ReadsSettings = requires(Form& form, const OutputReading& reading) {
    { form.FirstInstanceText("XMLПутьКФайлу", reading) } -> std::same_as<QString>;
    { form.FieldTicked("МППечататьПрочерки", reading, true) } -> std::same_as<bool>;
};
static_assert(ReadsSettings<editor::Form1>);

// The files a signing names.
template <class Form>
concept NamesFilesToSignUnread = requires(Form& form) {
    sign::FilesToSign(form, sign::SignAll);
};
static_assert(!NamesFilesToSignUnread<editor::Form1>);

} // namespace

// The main window's signing commands: signing a file the user chooses (0), the electronic document (1:
// the XML file named in "XMLПутьКФайлу"), the attached files (3: those the ZIP archive takes) or all of
// them (4), and the check of signatures. Each writes "Протокол электронной подписи" (one numbered line
// per file: what was done, or the file and the reason it was not) and shows it in the viewer at the end.
//
// Signing asks, in this order: one Yes/No question naming the signatures that are there already
// (No keeps them and their files are left unsigned; when that leaves nothing to sign, nothing more is
// asked and the status says so), the key container (chosen once through the file
// dialog and remembered by its path; a container that cannot be used is forgotten so the next signing
// asks again), and its password through a masked input, asked every time and never kept. A file that
// is missing or cannot be signed is a line in the protocol; the other files are still signed. Without
// the GOST algorithms on this machine the commands say so and sign nothing.
#pragma once

#include <QString>
#include <QStringList>
#include <functional>
#include <vector>

namespace editor {
class Form1;
class OutputReading;
} // namespace editor

namespace sign {

// What the signing command signs.
enum SignWhat : int { SignChosenFile = 0, SignDocument = 1, SignAttachedFiles = 3, SignAll = 4 };

// The settings-store place of the remembered key container.
inline QString KeySettingsSection() {
    return QStringLiteral("ЭлектроннаяПодпись");
}
inline QString KeyContainerKey() {
    return QStringLiteral("ПутьККлючу");
}

// One file to sign: its path on disk, or an empty path and why it is not signed.
struct SignTarget {
    QString Path;
    QString Missing;      // for the protocol: what names the file and that it is missing (or left out)
    bool LeftOut = false; // a file that is there but is not signed (a warning, not an error)
};

// The files of an argument 1, 3 or 4, in order: the electronic document first, then the attached files
// (each file once), then the files in the folders of an attached folder, which are not signed.
std::vector<SignTarget> FilesToSign(editor::Form1& form, int what, const editor::OutputReading& reading);

// The signing command with its argument.
void SignCommand(editor::Form1& form, int what);

// How the signing for the archive ended.
struct ArchiveSigning {
    enum Outcome {
        Signed,       // the files were signed (each a line of the signature protocol)
        Cancelled,    // the user cancelled the key or the password, or GOST is not available here
        KeyNotOpened, // the key did not open: Key names its container, Reason says why
        Stopped,      // keyReady answered false
    };
    Outcome Result = Cancelled;
    QString Key;
    QString Reason;
};

// Signs the files the ZIP archive is to hold afresh, replacing their signatures without a further
// question (the archive asked): the key and its password are asked as the signing command asks them,
// and each file is a line of the signature protocol, which is not shown. keyReady, when given, runs once
// the key is open and before the signature protocol starts (the archive writes its new export then);
// when it answers false nothing is signed. Nothing is signed and no protocol is written when the user
// cancels or the key does not open; a container that cannot serve is forgotten as by the command.
ArchiveSigning SignForArchive(editor::Form1& form, const QStringList& files,
                              const std::function<bool()>& keyReady = {});

// Signs one file (the electronic document shown in the viewer) as the signing command does, the
// protocol shown at the end; the summary of the outcome.
QString SignFileCommand(editor::Form1& form, const QString& file);

// The signature check command: the files (or their ".sig" files) chosen by the user are checked.
void CheckSignatureCommand(editor::Form1& form);

// Installs both commands into the window's routines.
void InstallSigning(editor::Form1& form);

} // namespace sign

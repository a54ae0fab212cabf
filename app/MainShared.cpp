// SPDX-License-Identifier: GPL-3.0-or-later
// The main window on a data file that others share: which file it is, the look-only state of a
// second copy, following the file another copy writes, and taking the file over once it is free.
#include "app/DataFileLock.h"
#include "app/DataPlace.h"
#include "app/FileFollower.h"
#include "app/MainUnit.h"
#include "app/ProfListModel.h"

#include "controls/ButtonsXP.h"
#include "model/DataFile.h"
#include "model/Errors.h"
#include "model/ProfModel.h"
#include "platform/Application.h"
#include "platform/ErrorText.h"
#include "platform/MessageBoxes.h"
#include "platform/ReportView.h"
#include "system/FileReader.h"
#include "system/Leftovers.h"
#include "system/Processes.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QFontMetrics>
#include <QLabel>
#include <QLockFile>
#include <QStatusBar>
#include <QSysInfo>
#include <QUndoStack>

namespace {

// How often a look-only window looks at its file: a change shows within two ticks.
constexpr int FollowMs = 1500;
// The place label's widest text, in pixels; the whole path is its tooltip.
constexpr int PlaceLabelWidth = 360;

QString Absolute(const std::string &Path)
{
    return QDir::cleanPath(QFileInfo(platform::QtPath(Path)).absoluteFilePath());
}

// Whether nobody holds the lock of the data file at Path: no lock file, or one left by a process of
// this machine that has ended.
bool LockFree(const QString &Path)
{
    QLockFile Lock(Path + QStringLiteral(".lock"));
    qint64 Pid = 0;
    QString Host;
    QString App;
    if (!Lock.getLockInfo(&Pid, &Host, &App))
        return !QFileInfo::exists(Path + QStringLiteral(".lock"));
    return Host == QSysInfo::machineHostName() && sys::ProcessGone(static_cast<long>(Pid));
}

} // namespace

void TMainForm::CreateShareLabels()
{
    PlaceLabel = new QLabel(StatusBar1);
    StatusBar1->addPermanentWidget(PlaceLabel);
    PlaceLabel->hide();
    LookOnlyLabel = new QLabel(StatusBar1);
    StatusBar1->addPermanentWidget(LookOnlyLabel);
    LookOnlyLabel->hide();
    ListEditTriggers = int(ListView1->editTriggers());
}

void TMainForm::HoldLock(std::unique_ptr<TDataFileLock> Taken)
{
    Lock = std::move(Taken);
}

// Shown only for another file than the usual one, so that the window of a single user looks as it
// always did.
void TMainForm::ShowPlace()
{
    const QString Path = Absolute(DataPath());
    if (Path == Absolute(DataFilePath(DataFolder()))) {
        PlaceLabel->hide();
        return;
    }
    const QString Text = tr("Datendatei: %1").arg(QDir::toNativeSeparators(Path));
    PlaceLabel->setText(PlaceLabel->fontMetrics().elidedText(Text, Qt::ElideMiddle, PlaceLabelWidth));
    PlaceLabel->setToolTip(QDir::toNativeSeparators(Path));
    PlaceLabel->setAccessibleName(Text);
    PlaceLabel->show();
}

TFileFollower &TMainForm::FileFollower()
{
    if (!Follower) {
        Follower = new TFileFollower(platform::QtPath(DataPath()), FollowMs, this);
        Follower->SetFreeTest([this] { return LockFree(platform::QtPath(DataPath())); });
        connect(Follower, &TFileFollower::Changed, this, [this] { platform::RunHandler([this] { FileChanged(); }); });
        connect(Follower, &TFileFollower::Freed, this, [this] { platform::RunHandler([this] { OfferTakeOver(); }); });
    }
    return *Follower;
}

void TMainForm::EnterLookOnly(const QString &Holder)
{
    FLookOnly = true;
    EnableChanges(false);
    const QString Text = tr("Nur ansehen: %1 bearbeitet die Datei").arg(Holder);
    LookOnlyLabel->setText(Text);
    LookOnlyLabel->setAccessibleName(Text);
    LookOnlyLabel->show();
    FileFollower().Start();
}

void TMainForm::LeaveLookOnly()
{
    FLookOnly = false;
    FileFollower().Stop();
    LookOnlyLabel->hide();
    EnableChanges(true);
}

// The commands that change the plan, with their keys. Escape presses the first enabled Cancel button:
// with "Professor löschen" disabled that would be "Beenden", so "Beenden" gives up the key meanwhile
// and Escape does nothing.
void TMainForm::EnableChanges(bool Enabled)
{
    for (QWidget *Command : {static_cast<QWidget *>(NewBtn), static_cast<QWidget *>(EditBtn),
                             static_cast<QWidget *>(DelBtn), static_cast<QWidget *>(ImportBtn)})
        Command->setEnabled(Enabled);
    UndoAction->setEnabled(Enabled);
    RedoAction->setEnabled(Enabled);
    EndeBtn->SetCancel(Enabled);
    ListView1->setEditTriggers(Enabled ? QAbstractItemView::EditTriggers(ListEditTriggers)
                                       : QAbstractItemView::NoEditTriggers);
    if (!Enabled && (!QApplication::focusWidget() || !QApplication::focusWidget()->isEnabled()))
        ListView1->setFocus();
    UpdateDefaultLooks();
}

void TMainForm::CheckMayWrite() const
{
    if (FLookOnly)
        throw EInOutError(tr("Die Datei „%1“ wird nur angesehen und nicht gespeichert.")
                              .arg(platform::QtPath(DataPath()))
                              .toStdString());
}

void TMainForm::LoadLookingOnly()
{
    TFileFollower &Watch = FileFollower();
    // Taken before the read: a save between the two brings one more reload, never a missed one.
    const std::optional<sys::TFileIdentity> Identity = Watch.Now();
    std::optional<std::string> Bytes;
    try {
        Bytes = sys::ReadWholeFile(DataPath());
        // Read into a model of its own first: a file that cannot be read leaves the one shown.
        TProfModel Check;
        if (Bytes)
            DecodeProfs(*Bytes, Check.Profs, Check.CurFach);
    } catch (...) {
        Watch.Seen(Identity);
        throw;
    }
    Watch.Seen(Identity);

    const int Row = ListView1->ItemIndex();
    const QString Name = Row >= 0 ? ProfList->index(Row, 0).data().toString() : QString();
    ProfList->Reset(nullptr);
    ReleaseProfs(*Profs, CurProf, CurFach);
    try {
        if (Bytes)
            DecodeProfs(*Bytes, *Profs, CurFach);
    } catch (...) {
        ListProfs();
        throw;
    }
    ListProfs();
    // The professor selected before, found by name; else the row where it stood.
    int Found = -1;
    for (int I = 0; I < ProfList->rowCount() && Found < 0 && !Name.isEmpty(); ++I) {
        if (ProfList->index(I, 0).data().toString() == Name)
            Found = I;
    }
    if (Found < 0 && Row >= 0)
        Found = std::min(Row, ProfList->rowCount() - 1);
    ListView1->SetItemIndex(Found);
}

void TMainForm::FileChanged()
{
    // Whatever a dialog shows stays valid while it is open; the next tick comes back.
    if (!FLookOnly || QApplication::activeModalWidget())
        return;
    try {
        LoadLookingOnly();
    } catch (const std::exception &E) {
        // Told in the status bar, not in a box at every tick: the next save brings the next try.
        StatusBar1->showMessage(platform::ExceptionText(E));
    }
}

void TMainForm::FollowNow()
{
    FileFollower().Tick();
}

void TMainForm::OfferTakeOver()
{
    if (!FLookOnly)
        return;
    FileFollower().Stop();
    if (platform::AskYesCancel(tr("Die Datei ist jetzt frei. Bearbeiten?"), tr("Bearbeiten"), tr("Bearbeiten"),
                               tr("Nur ansehen")) != platform::idYes) {
        FileFollower().Start();
        return;
    }
    auto Taken = std::make_unique<TDataFileLock>(ProgDir, DataFileName);
    if (Taken->State() != TDataFileLock::Held) {
        // Another copy was quicker: it is the one to follow now.
        FileFollower().Start();
        if (!Taken->Message().isEmpty())
            platform::ShowErrorBox(Taken->Message());
        return;
    }
    sys::RemoveLeftoverReplacements(DataPath());
    HoldLock(std::move(Taken));
    LeaveLookOnly();
    // What was shown was read without the lock; the editing copy reads the file again as every start
    // does, and the steps of before cannot be taken back on it.
    Undo->clear();
    ProfList->Reset(nullptr);
    ReleaseProfs(*Profs, CurProf, CurFach);
    DataFile = TDataFileState();
    DataFileNotPreserved = false;
    OpenAll();
}

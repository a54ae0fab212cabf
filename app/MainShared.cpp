// SPDX-License-Identifier: GPL-3.0-or-later
// The main window on a data file that others share: which file it is, the look-only state of a
// second copy, following the file another copy writes, and taking the file over once it is free.
#include "app/MainUnit.h"
#include "app/ProfListModel.h"

#include "controls/ButtonsXP.h"
#include "datafile/DataFileLock.h"
#include "datafile/DataPlace.h"
#include "datafile/FileFollower.h"
#include "datafile/LockLease.h"
#include "model/DataFile.h"
#include "model/DataFileFormat.h"
#include "model/Errors.h"
#include "model/ProfModel.h"
#include "output/ExportFile.h"
#include "platform/Application.h"
#include "platform/ErrorText.h"
#include "platform/FileDialogs.h"
#include "platform/MessageBoxes.h"
#include "platform/ReportView.h"
#include "system/FileReader.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFontMetrics>
#include <QLabel>
#include <QScopedValueRollback>
#include <QStandardPaths>
#include <QStatusBar>
#include <QUndoStack>

namespace {

// The place label's widest text, in pixels; the whole path is its tooltip.
constexpr int PlaceLabelWidth = 300;

// The data file's path as the place label shows it and compares it.
QString LabelPath(const TDataFilePath &Path)
{
    return QDir::cleanPath(Path.Shown());
}

constexpr std::chrono::seconds TakeOverWait{3};

QString DataFilter()
{
    return TMainForm::tr("Semtaro-Daten (*.dat)");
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
    FLease.reset();
    Lock = std::move(Taken);
    if (!Lock || Lock->State() != TDataFileLock::Held)
        return;
    FLease = std::make_unique<TLockLease>(*Lock);
    connect(FLease.get(), &TLockLease::Lost, this, [this] { platform::RunHandler([this] { LeaseLost(); }); });
}

// Shown only for another file than the usual one, so that the window of a single user looks as it
// always did.
void TMainForm::ShowPlace()
{
    const QString Path = LabelPath(FDataPath);
    if (Path == LabelPath(UsualDataFile())) {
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
        Follower = new TFileFollower(FDataPath, FollowInterval, this);
        connect(Follower, &TFileFollower::Changed, this, [this] { platform::RunHandler([this] { FileChanged(); }); });
        connect(Follower, &TFileFollower::Freed, this, [this] { platform::RunHandler([this] { OfferTakeOver(); }); });
    }
    return *Follower;
}

void TMainForm::SetFollowInterval(std::chrono::milliseconds Interval)
{
    FollowInterval = Interval;
    if (Follower)
        Follower->SetInterval(Interval);
}

// The session is look-only already (from the start, a lost lease, or a take-over another copy won); this
// shows it.
void TMainForm::EnterLookOnly(const QString &Holder)
{
    EnableChanges(false);
    const QString Text =
        tr("Nur ansehen: %1 bearbeitet die Datei").arg(Holder.isEmpty() ? tr("ein anderes Semtaro") : Holder);
    LookOnlyLabel->setText(Text);
    LookOnlyLabel->setAccessibleName(Text);
    LookOnlyLabel->show();
    FileFollower().Start();
}

void TMainForm::LeaveLookOnly()
{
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

bool TMainForm::MayWrite()
{
    if (FSession.Editing() == TEditing::LookOnly)
        throw EInOutError(tr("Die Datei %1 wird nur angesehen und nicht gespeichert.")
                              .arg(platform::Quoted(FDataPath.Shown()))
                              .toStdString());
    if (FSession.Editing() != TEditing::LeaseLost && FLease) {
        const QScopedValueRollback<bool> Checking(CheckingLease, true);
        if (FLease->CheckNow())
            return true;
    }
    if (FSession.Editing() != TEditing::LeaseLost)
        return true;
    // The change is in the model and stays there; the file is another copy's now.
    SetUnsaved(true);
    OfferCopy(tr("%1 bearbeitet die Datei „%2“ inzwischen: Dieses Semtaro hatte seine Sperre zu lange nicht "
                 "erneuert (der Rechner schlief wohl). Die letzte Änderung ist nicht in der Datei gespeichert; sie "
                 "bleibt in diesem Fenster.")
                  .arg(Lock->Holder().Host, FDataPath.Shown()));
    return false;
}

void TMainForm::LeaseLost()
{
    if (!FSession.LoseLease())
        return;
    EnterLookOnly(Lock->Holder().Host);
    if (CheckingLease)
        return;
    const QString Why = tr("%1 bearbeitet die Datei „%2“ inzwischen: Dieses Semtaro hatte seine Sperre zu lange "
                           "nicht erneuert (der Rechner schlief wohl). Es zeigt die Datei jetzt nur an.")
                            .arg(Lock->Holder().Host, FDataPath.Shown());
    if (FSession.Unsaved())
        OfferCopy(Why + QLatin1Char(' ') + tr("Die letzte Änderung ist nicht in der Datei gespeichert."));
    else
        platform::ShowInfoBox(Why, tr("Nur ansehen"));
}

bool TMainForm::OfferCopy(const QString &Why)
{
    for (;;) {
        if (platform::AskYesCancel(Why + QLatin1Char(' ') + tr("Als Kopie speichern?"), tr("Nur ansehen"),
                                   tr("Als Kopie speichern..."), tr("Nicht jetzt")) != platform::idYes)
            return false;
        if (SaveCopy())
            return true;
    }
}

// Once the copy holds the change, the window follows the file again, and the steps of before go with
// the model they were made on.
bool TMainForm::SaveCopy()
{
    const QString Proposed =
        QDir(QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation)).filePath(tr("Semtaro-Kopie.dat"));
    const QString FileName =
        platform::AskSaveFileName(this, tr("Als Kopie speichern"), Proposed, DataFilter(), OutputRefusal);
    if (FileName.isEmpty())
        return false;
    try {
        SaveFileSafely(FileName, EncodeProfs(Plan));
    } catch (const std::exception &E) {
        platform::ShowException(E);
        return false;
    }
    SetUnsaved(false);
    return true;
}

bool TMainForm::MayEndLooking()
{
    switch (platform::AskYesNoCancel(tr("Die letzte Änderung ist nur in diesem Fenster: %1 bearbeitet die Datei. "
                                        "Als Kopie speichern?")
                                         .arg(Lock ? Lock->Holder().Host : QString()),
                                     tr("Beenden"))) {
    case platform::idYes:
        return SaveCopy();
    case platform::idNo:
        return true;
    default:
        return false;
    }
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
            DecodeProfs(*Bytes, Check);
    } catch (...) {
        Watch.Seen(Identity);
        throw;
    }
    Watch.Seen(Identity);

    const int Row = ListView1->ItemIndex();
    const QString Name = Row >= 0 ? ProfList->index(Row, 0).data().toString() : QString();
    ClearPlan();
    try {
        if (Bytes)
            DecodeProfs(*Bytes, Plan);
    } catch (...) {
        ListProfs();
        throw;
    }
    ListProfs();
    // The steps of before were made on another model.
    Undo->clear();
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
    // Whatever a dialog shows stays valid while it is open; the next tick comes back. A change that
    // only this window holds is not read over.
    if (!FSession.LooksOnly() || FSession.Unsaved() || QApplication::activeModalWidget())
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
    if (!FSession.LooksOnly())
        return;
    FileFollower().Stop();
    if (platform::AskYesCancel(tr("Die Datei ist jetzt frei. Bearbeiten?"), tr("Bearbeiten"), tr("Bearbeiten"),
                               tr("Nur ansehen")) != platform::idYes) {
        FileFollower().Start();
        return;
    }
    // The holder's last moments (its lock going while its clock file is written) pass while this waits.
    auto Taken = std::make_unique<TDataFileLock>(FDataPath, TDataFileLock::ForWindow, TakeOverWait);
    if (Taken->State() != TDataFileLock::Held) {
        // Another copy was quicker: it is the one to follow now.
        if (Taken->State() == TDataFileLock::HeldElsewhere)
            EnterLookOnly(Taken->Holder().Host);
        else
            FileFollower().Start();
        if (!Taken->Message().isEmpty())
            platform::ShowErrorBox(Taken->Message());
        return;
    }
    // Editing reads the file again: a change only this window holds is offered as a copy first.
    if (FSession.Unsaved() && !OfferCopy(tr("Die letzte Änderung dieses Fensters ist nicht in der Datei gespeichert.")))
        SetUnsaved(false);
    HoldLock(std::move(Taken));
    FSession.TakeOver();
    LeaveLookOnly();
    // What was shown was read without the lock; the editing copy reads the file again as every start
    // does, and the steps of before cannot be taken back on it.
    Undo->clear();
    ClearPlan();
    DataFile = TDataFileState();
    OpenAll();
}

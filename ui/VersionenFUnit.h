// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "model/FachValues.h"
#include "model/PlanDiff.h"
#include "model/ProfModel.h"
#include "model/Versions.h"
#include "platform/Form.h"

#include <QString>

#include <functional>
#include <memory>
#include <string>
#include <vector>

class QAbstractItemModel;
class QLabel;
class QWidget;

class TBitBtnXP;
class TVersionListModel;

namespace platform {
class TReportView;
} // namespace platform

// How a version's time reads everywhere: "15.12.2026 14:02", in local time.
QString VersionTimeText(const TVersionInfo &Version);
// A difference as the window words it: "+2 Professoren, −3 Fächer, 4 Fächer geändert"; the counts
// that are 0 are left out, and no difference at all reads "keine Unterschiede".
QString PlanDiffText(const TPlanDiff &Diff);

// The window "Frühere Stände": the versions of the data file, newest first, with their time, the
// machine, what led to each and its number of professors and subjects. The selected version is loaded
// alone, shown in a read-only professor list and compared with the plan of now. "Wiederherstellen"
// asks, then ends the window with mrOk for its owner to make that version the plan; a version that
// does not load cannot be chosen. Modal: the plan it compares with stays as it is while it is open.
// Escape ("Schließen", the Cancel button) closes it.
class TVersionenForm : public platform::TForm
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TVersionenForm)
public:
    // ProfList shows the professors of the selected version, ShowProfs gives it the array to show (null
    // for none): the main window hands in its own list's model, so that both lists look the same.
    TVersionenForm(QAbstractItemModel *ProfList, std::function<void(const TDynaArray *)> ShowProfs);
    ~TVersionenForm() override;

    // Controls, in their order of creation.
    QLabel *Label1;
    platform::TReportView *VersionList;
    QLabel *DiffLabel;
    QLabel *Label2;
    platform::TReportView *ProfView;
    QWidget *Panel1;
    TBitBtnXP *RestoreBtn;
    TBitBtnXP *CloseBtn;

    // Lists the versions of the data file at DataPath, the newest selected, and shows the window
    // modally; Now is the plan they are compared with. Returns mrOk when the selected version is to
    // be restored (SelectedPlan), mrCancel otherwise.
    int ShowVersions(const std::string &DataPath, const TDynaArray &Now);
    // Whether "Wiederherstellen" may be used at all: not while the plan may only be looked at.
    void SetMayRestore(bool May);
    bool MayRestore() const { return FMayRestore; }

    // The versions listed, newest first.
    const std::vector<TVersionInfo> &Versions() const { return FVersions; }
    // Selects the version in row Row of the list (loads and compares it).
    void SelectVersion(int Row);
    // The selected row, -1 for none.
    int SelectedRow() const;
    // Whether the selected version was loaded whole; when not, WhyNotLoaded() says why.
    bool SelectedLoaded() const { return FSelected != nullptr; }
    QString WhyNotLoaded() const { return FProblem; }
    // The selected version's difference from the plan of now; meaningful when it was loaded.
    TPlanDiff SelectedDiff() const { return FDiff; }
    // The plan of the selected loaded version, as values.
    std::vector<TProfValues> SelectedPlan();

    // "Wiederherstellen": the question naming the version's time, then mrOk on "Ja".
    void RestoreBtnClick();

private:
    void CreateLists();
    void CreateButtons();
    void LayOutControls();
    void ConnectHandlers();
    void ShowSelected();
    void UpdateRestoreBtn();

    std::function<void(const TDynaArray *)> FShowProfs;
    TVersionListModel *FVersionModel = nullptr;
    std::vector<TVersionInfo> FVersions;
    const TDynaArray *FNow = nullptr;
    // The selected version's plan, when it loaded.
    std::unique_ptr<TProfModel> FSelected;
    QString FProblem;
    TPlanDiff FDiff;
    bool FMayRestore = true;
};

#include "app/ProfSteps.h"

#include "app/MainUnit.h"
#include "platform/Ansi.h"

#include <QCoreApplication>

#include <utility>

namespace {

QString Quoted(const std::string &Name)
{
    return QCoreApplication::translate("TProfStep", "„%1“").arg(platform::FromAnsi(Name));
}

} // namespace

TProfStep::TProfStep(TMainForm &Form, const QString &Text) : Form(Form)
{
    setText(Text);
}

TProfStep::~TProfStep() = default;

void TProfStep::Apply()
{
    FTouchedRow = Forward();
}

template <class TFn> void TProfStep::Run(TFn Fn)
{
    try {
        FTouchedRow = Fn();
    } catch (...) {
        FTouchedRow = -1;
        FFailure = std::current_exception();
    }
}

void TProfStep::redo()
{
    if (!std::exchange(FFirstRedoDone, true))
        return;
    Run([this] { return Forward(); });
}

void TProfStep::undo()
{
    Run([this] { return Backward(); });
}

TAddProfStep::TAddProfStep(TMainForm &Form, TProfValues Prof)
    : TProfStep(Form, QCoreApplication::translate("TProfStep", "Professor %1 hinzugefügt").arg(Quoted(Prof.Name))),
      Prof(std::move(Prof)), Row(Form.Profs->Count())
{
}

int TAddProfStep::Forward()
{
    InsertProf(*Form.Profs, Form.CurProf, Form.CurFach, Row, Prof);
    return static_cast<int>(Row);
}

int TAddProfStep::Backward()
{
    RemoveProf(*Form.Profs, Form.CurProf, Form.CurFach, Row);
    return -1;
}

TEditProfStep::TEditProfStep(TMainForm &Form, std::uint32_t Row, TProfValues Before, TProfValues After)
    : TProfStep(Form, QCoreApplication::translate("TProfStep", "Professor %1 bearbeitet").arg(Quoted(After.Name))),
      Row(Row), Before(std::move(Before)), After(std::move(After))
{
}

int TEditProfStep::Forward()
{
    Form.Profs->Select(static_cast<std::int32_t>(Row));
    ReplaceProf(*Form.CurProf, Form.CurFach, After.Name, After.Faecher);
    return static_cast<int>(Row);
}

int TEditProfStep::Backward()
{
    Form.Profs->Select(static_cast<std::int32_t>(Row));
    ReplaceProf(*Form.CurProf, Form.CurFach, Before.Name, Before.Faecher);
    return static_cast<int>(Row);
}

TDeleteProfStep::TDeleteProfStep(TMainForm &Form, std::uint32_t Row, TProfValues Prof)
    : TProfStep(Form, QCoreApplication::translate("TProfStep", "Professor %1 gelöscht").arg(Quoted(Prof.Name))),
      Row(Row), Prof(std::move(Prof))
{
}

int TDeleteProfStep::Forward()
{
    RemoveProf(*Form.Profs, Form.CurProf, Form.CurFach, Row);
    return -1;
}

int TDeleteProfStep::Backward()
{
    InsertProf(*Form.Profs, Form.CurProf, Form.CurFach, Row, Prof);
    return static_cast<int>(Row);
}

TImportStep::TImportStep(TMainForm &Form, TPlanMerge Merge, const QString &FileName)
    : TProfStep(Form, QCoreApplication::translate("TProfStep", "Import aus „%1“").arg(FileName)),
      Merge(std::move(Merge)), FirstAdded(Form.Profs->Count())
{
    Before = ValuesBeforeMerge(*Form.Profs, Form.CurFach, this->Merge);
}

int TImportStep::Touched() const
{
    return Merge.Changed.empty() ? static_cast<int>(FirstAdded) : static_cast<int>(Merge.Changed.front().Row);
}

int TImportStep::Forward()
{
    ApplyPlanMerge(*Form.Profs, Form.CurProf, Form.CurFach, Merge);
    return Touched();
}

int TImportStep::Backward()
{
    UndoPlanMerge(*Form.Profs, Form.CurProf, Form.CurFach, Merge, Before);
    return Merge.Changed.empty() ? -1 : Touched();
}

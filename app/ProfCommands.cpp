/*
 * Carries out changes to the form's professor list as undoable steps: adding, editing, deleting
 * and importing. Apply makes a change for the first time and lets an exception reach its caller,
 * while later redo and undo calls go through Run, which keeps the exception instead. Both paths
 * end in the Forward or Backward of the step, whose result becomes the touched row. Steps address
 * professors by row number, so a row is right only while the steps are applied and undone in stack
 * order. They all work on the form's shared array and its current professor and subject.
 */
#include "app/ProfCommands.h"

#include "app/MainUnit.h"
#include "platform/Ansi.h"

#include <utility>

namespace {

QString Quoted(const std::string &Name)
{
    return QStringLiteral("„%1“").arg(platform::FromAnsi(Name));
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
    // The call that finds the flag unset only sets it and returns, since Apply has already made
    // the change; running Forward here as well would make it twice.
    if (!std::exchange(FFirstRedoDone, true))
        return;
    Run([this] { return Forward(); });
}

void TProfStep::undo()
{
    Run([this] { return Backward(); });
}

// The base class is initialised before the members, so Quoted reads the name before Prof is moved
// from. Row is the count before the insertion, which is the index the appended professor gets.
TAddProfStep::TAddProfStep(TMainForm &Form, TProfValues Prof)
    : TProfStep(Form, QStringLiteral("Professor %1 hinzugefügt").arg(Quoted(Prof.Name))), Prof(std::move(Prof)),
      Row(Form.Profs->Count())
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
    : TProfStep(Form, QStringLiteral("Professor %1 bearbeitet").arg(Quoted(After.Name))), Row(Row),
      Before(std::move(Before)), After(std::move(After))
{
}

int TEditProfStep::Forward()
{
    // The replacement is written through CurProf, so Row has to be made current first, or another
    // professor would be overwritten.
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
    : TProfStep(Form, QStringLiteral("Professor %1 gelöscht").arg(Quoted(Prof.Name))), Row(Row), Prof(std::move(Prof))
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
    : TProfStep(Form, QStringLiteral("Import aus „%1“").arg(FileName)), Merge(std::move(Merge)),
      FirstAdded(Form.Profs->Count())
{
    // The parameter Merge has been moved from and hides the member, hence this->Merge. Before runs
    // parallel to Merge.Changed, index for index, as Revert relies on.
    for (const TPlanMerge::TChanged &Changed : this->Merge.Changed)
        Before.push_back(ProfValuesAt(*Form.Profs, Form.CurFach, Changed.Row));
}

int TImportStep::Touched() const
{
    return Merge.Changed.empty() ? static_cast<int>(FirstAdded) : static_cast<int>(Merge.Changed.front().Row);
}

int TImportStep::Forward()
{
    std::size_t Changed = 0, Added = 0;
    try {
        for (; Changed < Merge.Changed.size(); ++Changed) {
            Form.Profs->Select(static_cast<std::int32_t>(Merge.Changed[Changed].Row));
            ReplaceProf(*Form.CurProf, Form.CurFach, Merge.Changed[Changed].After.Name,
                        Merge.Changed[Changed].After.Faecher);
        }
        for (; Added < Merge.Added.size(); ++Added)
            AddProf(*Form.Profs, Form.CurProf, Form.CurFach, Merge.Added[Added].Name, Merge.Added[Added].Faecher);
    } catch (...) {
        // A professor that could not be replaced whole is put back as well.
        Revert(Changed < Merge.Changed.size() ? Changed + 1 : Changed, Added);
        throw;
    }
    return Touched();
}

int TImportStep::Backward()
{
    Revert(Merge.Changed.size(), Merge.Added.size());
    return Merge.Changed.empty() ? -1 : Touched();
}

void TImportStep::Revert(std::size_t Changed, std::size_t Added)
{
    // Removes from the end, so the rows still to go keep their numbers: with FirstAdded 10 and
    // Added 3, rows 12, 11 and 10 go in that order.
    while (Added > 0)
        RemoveProf(*Form.Profs, Form.CurProf, Form.CurFach, FirstAdded + static_cast<std::uint32_t>(--Added));
    while (Changed > 0) {
        --Changed;
        Form.Profs->Select(static_cast<std::int32_t>(Merge.Changed[Changed].Row));
        ReplaceProf(*Form.CurProf, Form.CurFach, Before[Changed].Name, Before[Changed].Faecher);
    }
}

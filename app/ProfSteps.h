// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "model/FachValues.h"
#include "model/PlanCsv.h"
#include "model/Versions.h"

#include <QUndoCommand>

#include <cstdint>
#include <exception>
#include <functional>
#include <string>
#include <utility>

// The model the steps change: the professor array and its two cursor variables, held by their owner
// and reached through these references, so that they stay the owner's fields.
struct TStepModel
{
    TDynaArray &Profs;
    TProfRec *&CurProf;
    TFachRec *&CurFach;
};

// The changes of the model that undo takes back, one class per kind of change: redo() makes the
// change, undo() restores exactly the state before it. A step keeps a row and the values it needs,
// never an address into the record arrays, which move when they grow or shrink.
//
// The command that makes a change calls Apply() and pushes the step afterwards; the first redo(), which
// QUndoStack::push runs, then does nothing. So a change that fails leaves no step behind. A later
// undo() or redo() that fails keeps its error instead of throwing it through the stack; its owner
// hears through OnRan which step ran, takes the error with TakeFailure() and shows it. The stack has
// moved its index all the same: a step whose redo failed is still undone, and the stack's next undo()
// of it does nothing (and the other way round), so that a change is never taken back twice.
//
// A change that would grow the model beyond sys::ModelMemoryLimit() is not made: Apply, redo and undo
// throw (or keep) EModelTooBig first, so that every model the program saves loads again.
class TProfStep : public QUndoCommand
{
public:
    ~TProfStep() override;
    TProfStep(const TProfStep &) = delete;
    TProfStep &operator=(const TProfStep &) = delete;

    // Makes the change for the first time; throws as the model does, leaving it as it was, and
    // EModelTooBig when the model would outgrow its memory limit.
    void Apply();
    void redo() final;
    void undo() final;

    // The row of the professor the step touched after its last redo or undo, or -1 when that left no
    // such professor.
    int TouchedRow() const { return FTouchedRow; }
    std::exception_ptr TakeFailure() { return std::exchange(FFailure, nullptr); }
    // What the save after the step is, for the earlier version it keeps: an import or a restore
    // keeps the plan it replaces, whatever the day has kept already.
    virtual TSaveCause SaveCause() const { return TSaveCause::Change; }

    // Told of every undo() and every redo() but the first, after the model changed (or failed to).
    // It runs inside QUndoStack::undo or redo, before the stack has moved its index: it may note the
    // step, but must neither throw nor run an event loop.
    std::function<void(TProfStep &Step)> OnRan;

protected:
    TProfStep(TStepModel Model, const QString &Text);

    // The change and its reverse; each returns the row it touched, or -1.
    virtual int Forward() = 0;
    virtual int Backward() = 0;

    // What Forward adds to the model: bytes as ModelMemory counts them, and professors. Backward
    // adds the negative.
    struct TGrowth
    {
        std::int64_t Bytes = 0;
        std::int64_t Profs = 0;
    };
    virtual TGrowth ForwardGrowth() const = 0;

    TStepModel Model;

private:
    template <class TFn> void Run(TFn Fn);
    // Throws EModelTooBig when the model, grown by Growth, would not fit its limit.
    void CheckGrowth(TGrowth Growth) const;

    bool FFirstRedoDone = false;
    // Whether the model holds the change now.
    bool FApplied = false;
    int FTouchedRow = -1;
    std::exception_ptr FFailure;
};

// "Neuer Professor": the professor appended at Row.
class TAddProfStep : public TProfStep
{
public:
    TAddProfStep(TStepModel Model, TProfValues Prof);

protected:
    int Forward() override;
    int Backward() override;
    TGrowth ForwardGrowth() const override;

private:
    TProfValues Prof;
    std::uint32_t Row;
};

// "Professor bearbeiten": the whole dialog, whatever it changed, as one step.
class TEditProfStep : public TProfStep
{
public:
    TEditProfStep(TStepModel Model, std::uint32_t Row, TProfValues Before, TProfValues After);

protected:
    int Forward() override;
    int Backward() override;
    TGrowth ForwardGrowth() const override;

private:
    std::uint32_t Row;
    TProfValues Before, After;
};

// A name edited in place in the professor list: the professor at Row renamed, its subjects untouched.
class TRenameProfStep : public TProfStep
{
public:
    TRenameProfStep(TStepModel Model, std::uint32_t Row, std::string Before, std::string After);

protected:
    int Forward() override;
    int Backward() override;
    TGrowth ForwardGrowth() const override;

private:
    std::uint32_t Row;
    std::string Before, After;
};

// "Professor löschen": the professor at Row, put back there by undo.
class TDeleteProfStep : public TProfStep
{
public:
    TDeleteProfStep(TStepModel Model, std::uint32_t Row, TProfValues Prof);

protected:
    int Forward() override;
    int Backward() override;
    TGrowth ForwardGrowth() const override;

private:
    std::uint32_t Row;
    TProfValues Prof;
};

// An import from a plan file: the professors it changes and those it adds, as one step.
class TImportStep : public TProfStep
{
public:
    TImportStep(TStepModel Model, TPlanMerge Merge, const QString &FileName);
    TSaveCause SaveCause() const override { return TSaveCause::Import; }

protected:
    int Forward() override;
    int Backward() override;
    TGrowth ForwardGrowth() const override;

private:
    // The first professor the step changed, or else the first it added.
    int Touched() const;

    TPlanMerge Merge;
    std::vector<TProfValues> Before;
    std::uint32_t FirstAdded;
};

// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

class TCommand;
class TCommandContext;

// `semtaro plan SEMESTER JAHR [ANZAHL]`: one line a semester, "WS 2026/2027;5", the evaluations due in it.
int PlanCommand(const TCommand &C, TCommandContext &Context);

// `semtaro kalender DATEI.ics [SEMESTER JAHR [ANZAHL]]`: the evaluations due as an iCalendar file,
// from today's semester without SEMESTER JAHR.
int CalendarCommand(const TCommand &C, TCommandContext &Context);

// `semtaro vorschlag INTERVALL [SEMESTER JAHR | --ab SEMESTER]`: the start from which a new subject
// of that interval spreads the plan's evaluations most evenly, or "keiner".
int ProposalCommand(const TCommand &C, TCommandContext &Context);

// SPDX-License-Identifier: GPL-3.0-or-later
#include "model/ModelMemory.h"

#include "model/Errors.h"
#include "system/MemoryLimit.h"

#include <algorithm>
#include <cstring>
#include <string_view>

namespace {

// What a string buffer or a small allocation costs beyond its bytes.
constexpr std::uint64_t AllocationOverhead = 16;

// The bytes a string keeps in the model: AllocPChar stops at a zero byte.
std::uint64_t StoredLength(std::string_view S)
{
    return std::min(S.size(), S.find('\0'));
}

} // namespace

std::uint64_t BlockCost(std::uint64_t Records, std::uint64_t RecSize)
{
    return Records == 0 ? 0 : ((Records + 99) / 100) * 100 * RecSize + AllocationOverhead;
}

// What a professor takes besides its subjects: its record, its subject array and its name.
std::uint64_t ProfCost(std::uint64_t NameLength)
{
    return sizeof(TProfRec) + sizeof(TDynaArray) + NameLength + 1 + 2 * AllocationOverhead;
}

// What a subject takes: its record and both strings with their terminating zeros.
std::uint64_t FachCost(std::uint64_t NameLength, std::uint64_t KuerzelLength)
{
    return NameLength + KuerzelLength + 2 + 2 * AllocationOverhead + sizeof(TFachRec);
}

std::uint64_t ModelMemory(const TDynaArray &Profs)
{
    std::uint64_t Memory = 0;
    for (std::uint32_t I = 0; I < Profs.Count(); ++I) {
        const TProfRec &Prof = ProfAt(Profs, I);
        Memory += ProfCost(std::strlen(Prof.Name));
        const TDynaArray &Faecher = *Prof.Faecher;
        for (std::uint32_t J = 0; J < Faecher.Count(); ++J) {
            const TFachRec &Fach = FachAt(Faecher, J);
            Memory += FachCost(std::strlen(Fach.Name), std::strlen(Fach.Kuerzel));
        }
        Memory += BlockCost(Faecher.Count(), sizeof(TFachRec));
    }
    return Memory;
}

std::uint64_t ProfMemory(const TProfValues &Prof)
{
    std::uint64_t Memory = ProfCost(StoredLength(Prof.Name)) + BlockCost(Prof.Faecher.size(), sizeof(TFachRec));
    for (const TFachValues &Fach : Prof.Faecher)
        Memory += FachCost(StoredLength(Fach.Name), StoredLength(Fach.Kuerzel));
    return Memory;
}

void CheckModelMemory(std::uint64_t Need, std::uint64_t Profs, EModelTooBig::TOutcome Outcome)
{
    const std::uint64_t Limit = sys::ModelMemoryLimit();
    if (Need > Limit)
        throw EModelTooBig(Need, Limit, Profs, Outcome);
}

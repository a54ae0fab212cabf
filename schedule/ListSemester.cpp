#include "schedule/ListSemester.h"

std::vector<TListLine> ListSemester(TDynaArray &, std::int32_t, const std::string &, std::int32_t)
{
    return {};
}

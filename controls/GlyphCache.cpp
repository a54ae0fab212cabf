// SPDX-License-Identifier: GPL-3.0-or-later
#include "controls/GlyphCache.h"

#include <algorithm>

// Keeps one list per image size for holders to share, and destroys a list only when no slot in it
// is used, so a holder must release its slots before giving the list back.
std::unique_ptr<TGlyphCache> SharedGlyphCache;

TGlyphList *TGlyphCache::ListForSize(int Width, int Height)
{
    for (auto It = FLists.rbegin(); It != FLists.rend(); ++It) {
        if ((*It)->Width() == Width && (*It)->Height() == Height)
            return It->get();
    }
    FLists.push_back(std::make_unique<TGlyphList>(Width, Height));
    return FLists.back().get();
}

void TGlyphCache::GiveBack(TGlyphList *List)
{
    // Other holders may still have images in this list.
    if (!List || List->UsedCount() != 0)
        return;
    const auto It = std::find_if(FLists.begin(), FLists.end(), [List](const auto &L) { return L.get() == List; });
    if (It != FLists.end())
        FLists.erase(It);
}

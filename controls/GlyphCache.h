// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "controls/GlyphList.h"

#include <memory>
#include <vector>

// The image lists of all button pictures, one per image size. Every holder whose images have the
// same size shares one list, each with slots of its own.
class TGlyphCache
{
public:
    TGlyphCache() = default;
    TGlyphCache(const TGlyphCache &) = delete;
    TGlyphCache &operator=(const TGlyphCache &) = delete;

    // The list for images of Width x Height, made when there is none yet. The newest list of a size
    // is found first.
    TGlyphList *ListForSize(int Width, int Height);
    // Destroys List when no slot of it is used any more; a list still in use stays. Null does nothing.
    void GiveBack(TGlyphList *List);
    bool IsEmpty() const { return FLists.empty(); }
    int ListCount() const { return static_cast<int>(FLists.size()); }

private:
    std::vector<std::unique_ptr<TGlyphList>> FLists;
};

// The program-wide cache, or none. Holders make it when they need it and destroy it when the last
// holder goes and it is empty.
extern std::unique_ptr<TGlyphCache> SharedGlyphCache;

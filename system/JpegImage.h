// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

namespace sys {

// A decoded picture: Width × Height pixels of three bytes each (red, green, blue), row by row from
// the top, with no padding between rows.
struct TJpegImage
{
    int Width = 0;
    int Height = 0;
    // Whether the file was a progressive JPEG (SOF2), which a browser shows coarse first.
    bool Progressive = false;
    std::vector<std::uint8_t> Rgb;
};

// The largest picture DecodeJpeg takes, in pixels, and the most scans it reads: a few bytes can
// claim a huge picture or thousands of empty progressive scans, and decoding them would take
// memory and time out of all proportion to the file.
inline constexpr std::int64_t MaxJpegPixels = std::int64_t(1) << 24;
inline constexpr int MaxJpegScans = 256;

// Decodes a whole JPEG file held in memory with libjpeg. Returns nothing unless the file is whole
// and clean: empty, truncated or damaged data (libjpeg's warnings count as damage too), a colour
// space libjpeg cannot turn into RGB, or a picture over the limits above give no picture. It never
// prints, never ends the program, and leaves nothing allocated behind.
std::optional<TJpegImage> DecodeJpeg(const std::uint8_t *Data, std::size_t Size);

} // namespace sys

// SPDX-License-Identifier: GPL-3.0-or-later
// Feeds arbitrary bytes to the JPEG decoder. It must return either nothing or a whole picture
// within its limits; libjpeg's errors and warnings must come back as nothing, never end the run.
#include "system/JpegImage.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *Data, std::size_t Size)
{
    const auto Image = sys::DecodeJpeg(Data, Size);
    if (!Image)
        return 0;
    if (Image->Width <= 0 || Image->Height <= 0 || std::int64_t(Image->Width) * Image->Height > sys::MaxJpegPixels ||
        Image->Rgb.size() != std::size_t(Image->Width) * std::size_t(Image->Height) * 3)
        std::abort();
    return 0;
}

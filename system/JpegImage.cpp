// SPDX-License-Identifier: GPL-3.0-or-later
#include "system/JpegImage.h"

#include <csetjmp>
#include <cstdio> // jpeglib.h uses FILE and size_t without declaring them
#include <jpeglib.h>
#include <new>

namespace sys {

namespace {

// The state of one decoding. It lives in DecodeJpeg's frame, which has no setjmp, and the frame
// that calls setjmp reaches it only through a pointer: locals of that frame changed after setjmp
// would be indeterminate after the longjmp, and objects with destructors there would be skipped.
struct TDecoder
{
    jpeg_decompress_struct Info{};
    jpeg_error_mgr Errors{};
    jpeg_progress_mgr Progress{};
    std::jmp_buf Failed{};
    const std::uint8_t *Data = nullptr;
    std::size_t Size = 0;
    TJpegImage Image;

    TDecoder() = default;
    TDecoder(const TDecoder &) = delete;
    TDecoder &operator=(const TDecoder &) = delete;
    // libjpeg's own way out after an error at any stage, also before or during its creation: a
    // zeroed structure has nothing to free.
    ~TDecoder() { jpeg_destroy_decompress(&Info); }
};

TDecoder *DecoderOf(j_common_ptr Info)
{
    return static_cast<TDecoder *>(Info->client_data);
}

// libjpeg's default error handler prints and ends the process. This one goes back to the setjmp in
// Decode; only libjpeg's C frames lie in between, and they hold nothing to destroy.
[[noreturn]] void Fail(j_common_ptr Info)
{
    std::longjmp(DecoderOf(Info)->Failed, 1);
}

// A warning means damaged data (a premature end, a corrupt segment) that libjpeg would patch over
// with grey: the picture is refused instead. Trace messages are not wanted either.
void EmitMessage(j_common_ptr Info, int Level)
{
    if (Level < 0)
        Fail(Info);
}

void OutputMessage(j_common_ptr) {}

void CheckScans(j_common_ptr Info)
{
    if (Info->is_decompressor && reinterpret_cast<j_decompress_ptr>(Info)->input_scan_number > MaxJpegScans)
        Fail(Info);
}

// The only frame with setjmp; see TDecoder. Everything that can fail inside libjpeg comes back here
// through Fail, which returns false; the destructor of the decoder then frees libjpeg's memory.
bool Decode(TDecoder *D)
{
    if (setjmp(D->Failed))
        return false;
    jpeg_create_decompress(&D->Info);
    // Creation zeroes everything but the error manager and the client data.
    D->Info.progress = &D->Progress;
    D->Info.mem->max_memory_to_use = 256L * 1024 * 1024;
    jpeg_mem_src(&D->Info, D->Data, static_cast<unsigned long>(D->Size));
    if (jpeg_read_header(&D->Info, TRUE) != JPEG_HEADER_OK)
        return false;
    if (std::int64_t(D->Info.image_width) * D->Info.image_height > MaxJpegPixels)
        return false;
    D->Image.Progressive = D->Info.progressive_mode;
    D->Info.out_color_space = JCS_RGB;
    jpeg_start_decompress(&D->Info);
    if (D->Info.output_components != 3)
        return false;
    D->Image.Width = static_cast<int>(D->Info.output_width);
    D->Image.Height = static_cast<int>(D->Info.output_height);
    const std::size_t Stride = std::size_t(D->Image.Width) * 3;
    D->Image.Rgb.resize(Stride * std::size_t(D->Image.Height));
    while (D->Info.output_scanline < D->Info.output_height) {
        JSAMPROW Row = D->Image.Rgb.data() + Stride * D->Info.output_scanline;
        jpeg_read_scanlines(&D->Info, &Row, 1);
    }
    jpeg_finish_decompress(&D->Info);
    return true;
}

} // namespace

std::optional<TJpegImage> DecodeJpeg(const std::uint8_t *Data, std::size_t Size)
{
    TDecoder D;
    D.Info.err = jpeg_std_error(&D.Errors);
    D.Errors.error_exit = Fail;
    D.Errors.emit_message = EmitMessage;
    D.Errors.output_message = OutputMessage;
    D.Info.client_data = &D;
    D.Progress.progress_monitor = CheckScans;
    D.Data = Data;
    D.Size = Size;
    try {
        if (!Decode(&D))
            return std::nullopt;
    } catch (const std::bad_alloc &) {
        return std::nullopt;
    }
    return std::move(D.Image);
}

} // namespace sys

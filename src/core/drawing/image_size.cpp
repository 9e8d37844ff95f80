/*
 * Reads the pixel size of a BMP, JPEG, PNG or GIF picture from its header alone, without decoding
 * any pixels, either from bytes in memory or from a file on disk. The file is opened through zlib,
 * and stb's callback-based header reader pulls its bytes through three small adapters that forward
 * reads, skips and end tests to the gzFile. Both functions zero width and height first, so any
 * failure leaves them at 0.
 */
#include "drawing/image_size.h"

#include <zlib.h>

#include <climits>
#include <filesystem>
#include <system_error>

#include "support/paths.h"

// Only the header readers of the four image formats an image text may name.
#define STB_IMAGE_IMPLEMENTATION
#define STB_IMAGE_STATIC
#define STBI_NO_STDIO
#define STBI_NO_LINEAR
#define STBI_NO_HDR
#define STBI_ONLY_BMP
#define STBI_ONLY_JPEG
#define STBI_ONLY_PNG
#define STBI_ONLY_GIF
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#endif
#include <stb/stb_image.h>
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic pop
#endif

namespace jw {

namespace {

// A negative gzread result, which is an error, is handed to stb as 0 bytes read, never as a
// negative count.
int StbRead(void* user, char* data, int size) {
    const int n = gzread(static_cast<gzFile>(user), data, static_cast<unsigned>(size));
    return n < 0 ? 0 : n;
}
void StbSkip(void* user, int n) { gzseek(static_cast<gzFile>(user), n, SEEK_CUR); }
int StbEof(void* user) { return gzeof(static_cast<gzFile>(user)); }

}  // namespace

bool JwImageBytesPixelSize(const uint8_t* data, size_t n, int32_t& width, int32_t& height) {
    width = height = 0;
    int x = 0, y = 0, comp = 0;
    // stb takes the length as an int, so a buffer longer than INT32_MAX is refused; an empty
    // buffer fails at once.
    if (n == 0 || n > static_cast<size_t>(INT32_MAX)) return false;
    if (!stbi_info_from_memory(data, static_cast<int>(n), &x, &y, &comp) || x <= 0 || y <= 0) return false;
    width = x;
    height = y;
    return true;
}

bool JwImagePixelSize(const JwString& path, int32_t& width, int32_t& height) {
    width = height = 0;
    if (path.empty()) return false;
    const std::filesystem::path p = NativePath(path);
    std::error_code ec;
    if (!std::filesystem::is_regular_file(p, ec)) return false;  // never a device or a pipe
    // gzread reads a file that is not gzip-compressed as it is.
    gzFile f = gzopen(p.c_str(), "rb");
    if (f == nullptr) return false;
    const stbi_io_callbacks cb{StbRead, StbSkip, StbEof};
    int x = 0, y = 0, comp = 0;
    const int ok = stbi_info_from_callbacks(&cb, f, &x, &y, &comp);
    // The file is closed before the result is checked, so every path after a successful gzopen
    // releases it.
    gzclose(f);
    // Sizes of 0 or less are refused even when stb reports success.
    if (!ok || x <= 0 || y <= 0) return false;
    width = x;
    height = y;
    return true;
}

}  // namespace jw

// The pixel size of the pictures an image text names (BMP, JPEG, PNG or GIF,
// possibly gzip compressed, as Jw_cad binds them): the displayed height of an
// image follows from its width and the picture's proportions.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace jw {

using JwString = std::u16string;

// Pixel size of a BMP, JPEG, PNG or GIF file (the file may be gzip
// compressed); false when path is no regular file or no such image.
bool JwImagePixelSize(const JwString& path, int32_t& width, int32_t& height);
// The same for the first n bytes of such a file as they are (not gzip
// compressed): whether they begin a picture that can be drawn.
bool JwImageBytesPixelSize(const uint8_t* data, size_t n, int32_t& width, int32_t& height);

}  // namespace jw

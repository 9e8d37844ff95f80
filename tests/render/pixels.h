// Pixel checks the picture tests share.
#pragma once

#include <QColor>
#include <cstdint>

namespace jw::rendertest {

inline constexpr uint32_t kWhite = 0xFFFFFFFFu;

// Whether a pixel is ink rather than paper.
inline bool Dark(QRgb c) { return qGray(c) < 160; }

}  // namespace jw::rendertest

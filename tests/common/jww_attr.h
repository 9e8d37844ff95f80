// The entity attribute of JWW/JWS records, built field by field for tests.
#pragma once

#include <cstdint>

#include "model/jww_records.h"

namespace jw::test {

inline TEntJwwAttr MakeAttr(uint8_t style = 1, uint16_t color = 2, uint16_t width = 0, uint16_t layer = 3,
                            uint16_t group = 4, uint16_t flag = 0, uint32_t lgroup = 0) {
    return TEntJwwAttr{.lGroup = lgroup,
                       .nPenStyle = style,
                       .nPenColor = color,
                       .nPenWidth = width,
                       .nLayer = layer,
                       .nGLayer = group,
                       .sFlg = flag};
}

}  // namespace jw::test

// The symbols Jw_cad draws for points of a symbol code (1-11 filled with the
// background, -1, -2, -4 ... -7 outlined), as geometry around the point:
// lengths in mm, the point at the origin, before the point's rotation and
// scale. The renderer draws them; the DXF export defines a block of each.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

namespace jw {

struct TJwSymbolPart {
    enum class Kind {
        Line,    // from (x[0], y[0]) to (x[1], y[1])
        Circle,  // centre (x[0], y[0]), radius r
        Arc,     // centre (x[0], y[0]), radius r, from sa sweeping da degrees anticlockwise
        Fill,    // a filled polygon of n (3 or 4) corners
        Disc,    // a filled circle: centre (x[0], y[0]), radius r
    };
    Kind kind = Kind::Line;
    bool white = false;  // filled with white (the paper) instead of the point's colour
    int n = 0;
    double x[4] = {}, y[4] = {};
    double r = 0, sa = 0, da = 0;
};

struct TJwPointSymbol {
    int32_t code = 0;
    std::u16string_view name;  // the export's block name
    std::vector<TJwSymbolPart> parts;
};

// Every symbol, in the order the export defines their blocks.
const std::vector<TJwPointSymbol>& JwPointSymbols();
// The symbol of a point code; null for a code without one (0 is a plain dot).
const TJwPointSymbol* JwPointSymbolOf(int32_t code);

// Name of the symbol block of a point code: "_TRANS_TMARKER<k>" for codes
// 1-11, "_TRANS_TMARKER_<k>" for -1, -2, -4 ... -7; empty for any other code.
std::u16string_view JwTenMarkerName(int32_t code);

}  // namespace jw

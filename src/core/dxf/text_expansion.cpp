/*
 * Connects the DXF model to the neutral text-variable code: variable lookups and text layout go to
 * the functions of drawing/text_variables.h, and their results become model texts and lines. Each
 * adder gets the layer group from the DXF layer index. It takes each piece's colour from the pen
 * table in mexp, which DxfSetMojiExpContext fills from the drawing's pen colours.
 */
#include "dxf/text_expansion.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "attributes/gra_attribute.h"
#include "dxf/dxf_palette.h"

namespace jw {

namespace {

// The layer group of a DXF layer index; -1 below the numbered layers.
int32_t GroupOfLayerIndex(int32_t ly) { return ly > 3 ? std::clamp((ly - 4) / 16, 0, 15) : -1; }

// The colour of a piece or rule: the text's own, or that of its pen.
int32_t ColourOf(const TDXF_Moji_Exp_Info& mexp, int32_t co, int32_t pen) {
    // Pens 1-9 read mexp.col[0] to mexp.col[8]; pen 0 or any pen above 9 keeps the text's colour
    // co. For example, pen 3 takes mexp.col[2].
    return pen >= 1 && pen <= 9 ? mexp.col[static_cast<size_t>(pen - 1)] : co;
}

}  // namespace

JwString GetMojiExp1(const TDXF_Moji_Exp_Info& mexp, int32_t ly, std::u16string_view s) {
    // Layer index 36 gives group (36 - 4) / 16 = 2. Indexes 0-3, the fixed layers, give -1, and
    // very large indexes are clamped to group 15.
    return JwTextVariableValue(mexp, GroupOfLayerIndex(ly), s);
}

void GetMojiExp2exp(TDXF_Moji_Exp_Info& mexp, int32_t co, int32_t fl, double px1, double py1, double pw, double ph,
                    double pa, std::u16string_view s) {
    std::vector<TJwTextPiece> pieces;
    std::vector<TJwTextRule> rules;
    // The layout fills both vectors: each piece becomes a TDXF_Moji and each rule a TDXF_Line,
    // both with their colour resolved per pen.
    JwLayOutText(fl, px1, py1, pw, ph, pa, s, pieces, rules);
    for (TJwTextPiece& p : pieces) {
        TDXF_Moji m;
        m.col = ColourOf(mexp, co, p.pen);
        // Bit 0 of the piece flags marks vertical text and bit 1 sets syat.
        m.tate = (p.fl & 1) != 0;
        m.syat = (p.fl & 2) != 0;
        m.x1 = p.x1, m.y1 = p.y1, m.x2 = p.x2, m.y2 = p.y2;
        m.w = p.w, m.h = p.h, m.a = p.a;
        // The piece text is moved out, since pieces is dropped when the function returns.
        m.st = std::move(p.s);
        mexp.eMoji.push_back(std::move(m));
    }
    for (const TJwTextRule& r : rules) {
        TDXF_Line l;
        l.col = ColourOf(mexp, co, r.pen);
        l.x1 = r.x1, l.y1 = r.y1, l.x2 = r.x2, l.y2 = r.y2;
        mexp.eLine.push_back(l);
    }
}

bool DxfAddMojiExpanded(TDXFmodel& m, int32_t bn, int32_t sp, int32_t ly, int32_t co, int32_t tp, int32_t bs,
                        int32_t fl, double px1, double py1, double px2, double py2, double pw, double ph, double pd,
                        double pa, const JwString& pf, const JwString& ps) {
    auto piece = [&](const TJwTextPiece& p) {
        const int32_t c = ColourOf(m.mexp, co, p.pen);
        // A piece goes to the top level when bn < 0, otherwise into block bn. Only the colour,
        // flags, geometry and text come from the piece; the other arguments are the caller's.
        return bn < 0
                   ? m.AddMojiA(sp, ly, c, tp, bs, p.fl, p.x1, p.y1, p.x2, p.y2, p.w, p.h, p.d, p.a, pf, p.s)
                   : m.AddBlockMojiA(bn, sp, ly, c, tp, bs, p.fl, p.x1, p.y1, p.x2, p.y2, p.w, p.h, p.d, p.a, pf, p.s);
    };
    auto rule = [&](const TJwTextRule& r) {
        const int32_t c = ColourOf(m.mexp, co, r.pen);
        // Rules go wherever the pieces go, with the two zero arguments passed for every rule.
        if (bn < 0)
            m.AddLine(sp, ly, c, 0, 0, r.x1, r.y1, r.x2, r.y2);
        else
            m.AddBlockLine(bn, sp, ly, c, 0, 0, r.x1, r.y1, r.x2, r.y2);
    };
    // The result is JwExpandText's; the two callbacks write into m while the text is expanded.
    return JwExpandText(m.mexp, GroupOfLayerIndex(ly), fl, px1, py1, px2, py2, pw, ph, pd, pa, ps, piece, rule);
}

void DxfSetMojiExpContext(const TJwwData& jw, const TgraAttribute& ga, bool exp1, bool exp2, TDXFmodel& m) {
    const TJwTextContext c = JwTextContextOf(jw);
    std::array<int32_t, 9> colors{};
    // Pen p's colour in ga becomes an ACI index in colors[p - 1], the table that ColourOf reads.
    for (int32_t p = 1; p <= 9; ++p) colors[static_cast<size_t>(p - 1)] = RgbToAci(ga.GetAttrColcol(p));
    m.SetMojiExpInfo(exp1, exp2, c.filename, c.memo1, c.memo2, c.filedate, c.nowdate, c.drawtime, c.prtscale, c.scale,
                     colors);
}

}  // namespace jw

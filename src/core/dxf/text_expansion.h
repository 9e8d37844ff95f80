// Text variables and layout codes in the DXF export: the model's context
// (TDXFmodel::mexp, the neutral context of drawing/text_variables.h with the
// colour indexes of pens 1-9) and the texts and lines an expanded text
// becomes. TDXFmodel::AddMoji and AddBlockMoji call DxfAddMojiExpanded;
// everything else stores texts unchanged.
#pragma once

#include <cstdint>
#include <string_view>

#include "drawing/text_variables.h"
#include "dxf/dxf_model.h"

namespace jw {

class TJwwData;
class TgraAttribute;

// Value of variable s for a text on DXF layer index ly (16 x group + layer +
// 4; below 4 a text of no layer group); s itself when it is no variable.
JwString GetMojiExp1(const TDXF_Moji_Exp_Info& mexp, int32_t ly, std::u16string_view s);
// Lays s out from (px1, py1) at angle pa (degrees) with character width pw and
// height ph into mexp.eLine and mexp.eMoji (appended); co is the colour of
// the text.
void GetMojiExp2exp(TDXF_Moji_Exp_Info& mexp, int32_t co, int32_t fl, double px1, double py1, double pw, double ph,
                    double pa, std::u16string_view s);

// The text adder with expansion: into block definition bn, or the top level
// when bn < 0. Arguments as TDXFmodel::AddMoji.
bool DxfAddMojiExpanded(TDXFmodel& m, int32_t bn, int32_t sp, int32_t ly, int32_t co, int32_t tp, int32_t bs,
                        int32_t fl, double px1, double py1, double px2, double py2, double pw, double ph, double pd,
                        double pa, const JwString& pf, const JwString& ps);

// The text-variable context of an export of jw (TDXFmodel::SetMojiExpInfo):
// JwTextContextOf(jw), the colour indexes of pens 1-9 in ga and the
// expansion switches exp1 and exp2.
void DxfSetMojiExpContext(const TJwwData& jw, const TgraAttribute& ga, bool exp1, bool exp2, TDXFmodel& m);

}  // namespace jw

// Layer groups, layers, paper and extents of a drawing (see layout_summary.h).
#include "report/layout_summary.h"

#include <array>
#include <cmath>

#include <nlohmann/json.hpp>

#include "model/entity_list_view.h"
#include "model/file_formats.h"
#include "model/jw_data.h"
#include "support/numbers.h"
#include "support/program_values.h"
#include "support/text_encoding.h"

namespace jw {

namespace {

// Group and layer numbers index this table directly, so each code is one upper-case hex digit:
// group 10, layer 3 gives "A-3".
constexpr char kHexDigits[] = "0123456789ABCDEF";

// Top-level entities of each of the 256 layers (group * 16 + layer); an
// entity naming a layer outside the tables counts nowhere.
std::array<int64_t, kLgrpCount * kLayPerGroup> LayerCounts(const TJwwData& m) {
    // Value-initialised, so a layer that no entity names stays at 0.
    std::array<int64_t, kLgrpCount * kLayPerGroup> n{};
    // EachArray calls this once for each entity array, passing its first element and its length.
    // Every element type must have an att member.
    auto count = [&n](const auto* items, size_t size) {
        for (size_t i = 0; i < size; ++i) {
            const TEntJwwAttr& a = items[i].att;
            // Flat index is group times kLayPerGroup plus layer: with 16 layers per group, group 2
            // layer 5 lands at 37.
            if (a.nGLayer < kLgrpCount && a.nLayer < kLayPerGroup) ++n[a.nGLayer * kLayPerGroup + a.nLayer];
        }
    };
    EntityListOf(m).EachArray(count);
    return n;
}

// Total counts entities over all arrays. It only decides whether extents are worked out.
bool HasEntities(const TJwwData& m) { return EntityListOf(m).Total() > 0; }

// The state of a layer or group as Jw_cad's layer dialog says it.
const char* StateText(int32_t state) {
    // These are the values stored in anGLay and aanLay. Any other value gets the unknown text
    // instead of failing.
    switch (state) {
        case 0: return "非表示";
        case 1: return "表示のみ";
        case 2: return "編集可";
        case 3: return "書込";
        default: return "不明";
    }
}

// A length for the eye: to a thousandth (the JSON keeps every digit).
std::string Num(double v) { return FloatStr8(std::round(v * 1000) / 1000); }

std::string BoxText(const ExtentsBox& b) {
    return "X " + Num(b.minX) + " ～ " + Num(b.maxX) + "、Y " + Num(b.minY) + " ～ " + Num(b.maxY);
}

// Keeps every digit for the JSON, while BoxText rounds to a thousandth.
nlohmann::ordered_json BoxJson(const ExtentsBox& b) {
    return {{"min_x", b.minX}, {"min_y", b.minY}, {"max_x", b.maxX}, {"max_y", b.maxY}};
}

// " 名前「...」" when there is a name.
std::string NameText(const std::string& name) { return name.empty() ? std::string() : "　名前「" + name + "」"; }

}  // namespace

// Groups stop at kLgrpCount or at the end of EntLgrp, whichever comes first. A layer past the end
// of EntLay is still listed when it holds entities, with state 0 and no name.
LayoutSummary SummarizeLayout(const TJwwData& m) {
    LayoutSummary s;
    // Only the TJwsData overload leaves this false.
    s.drawing = true;
    const std::array<int64_t, kLgrpCount* kLayPerGroup> counts = LayerCounts(m);
    for (int32_t g = 0; g < kLgrpCount && g < static_cast<int32_t>(m.EntLgrp.size()); ++g) {
        const TEntJwwLayerGroup& lg = m.EntLgrp[static_cast<size_t>(g)];
        LayerGroupSummary gs;
        gs.number = g;
        gs.code = std::string(1, kHexDigits[g]);
        gs.name = ToUtf8(lg.aStrGLayName);
        gs.scale = lg.adScale;
        gs.state = lg.anGLay;
        // If nWriteGLay lies outside the walked groups, no group is marked as the write group.
        gs.write = m.Enthd.nWriteGLay == g;
        gs.protect = lg.anGLayProtect != 0;
        for (int32_t k = 0; k < kLayPerGroup; ++k) {
            const size_t i = static_cast<size_t>(g * kLayPerGroup + k);
            // Added before the empty test. A skipped layer has count 0, so the total equals the
            // sum of the listed layers.
            gs.entities += counts[i];
            const TEntJwwLayer* lay = i < m.EntLay.size() ? &m.EntLay[i] : nullptr;
            // A layer is only counted as empty when it has neither entities nor a name. A named
            // empty layer, or an unnamed one with entities, is listed.
            if (counts[i] == 0 && (lay == nullptr || lay->aStrLayName.empty())) {
                ++gs.emptyLayers;
                continue;
            }
            LayerSummary ls;
            // Group 3, layer 12 gives "3-C".
            ls.code = gs.code + "-" + kHexDigits[k];
            ls.entities = counts[i];
            ls.write = lg.anWriteLay == k;
            if (lay != nullptr) {
                ls.name = ToUtf8(lay->aStrLayName);
                ls.state = lay->aanLay;
                ls.protect = lay->aanLayProtect != 0;
            }
            gs.layers.push_back(std::move(ls));
        }
        s.groups.push_back(std::move(gs));
    }
    s.paper.code = m.Enthd.nZumen;
    s.paper.name = ToUtf8(PaperName(m.Enthd.nZumen));
    // Width and height come from the model itself, so it decides the size for any paper code.
    m.GetPaperSize(s.paper.width, s.paper.height);
    if (HasEntities(m)) {
        // GetMinMaxZahyo leaves its answer in the thread's program-wide values.
        m.GetMinMaxZahyo();
        // Read straight after the call, because these shared values are overwritten by the next
        // call.
        s.extents = ExtentsBox{ZahyoMinX, ZahyoMinY, ZahyoMaxX, ZahyoMaxY};
    }
    return s;
}

// A figure gets the default summary with drawing false, which the report and JSON print as none or
// null.
LayoutSummary SummarizeLayout(const TJwsData&) { return {}; }

ExtentsBox RealExtents(const ExtentsBox& paper, double scale) {
    // Plain scaling: paper X from -200 to 200 mm at scale 100 gives -20000 to 20000.
    return {paper.minX * scale, paper.minY * scale, paper.maxX * scale, paper.maxY * scale};
}

std::vector<JwString> LayoutReportLines(const LayoutSummary& s) {
    // Built in UTF-8, and each line is converted to JwString with FromUtf8 only at the end.
    std::vector<std::string> out;
    out.push_back("----------------------------------------");
    if (!s.drawing) {
        out.push_back("用紙・レイヤグループ・図面範囲：なし（図形ファイル）");
    } else {
        const PaperSummary& p = s.paper;
        out.push_back("用紙　　　　　：" + std::to_string(p.code) + "（" + p.name + "）" + Num(p.width) + " x " +
                      Num(p.height) + " mm");
        out.push_back("図面範囲　　　：用紙中心から mm　" +
                      (s.extents ? BoxText(*s.extents) : std::string("なし（要素なし）")));
        for (const LayerGroupSummary& g : s.groups) {
            out.push_back("レイヤグループ " + g.code + "：" + StateText(g.state) + (g.write ? "　書込グループ" : "") +
                          (g.protect ? "　プロテクト" : "") + "　縮尺 1/" + Num(g.scale) + NameText(g.name) +
                          "　要素 " + std::to_string(g.entities));
            for (const LayerSummary& l : g.layers)
                out.push_back("　レイヤ " + l.code + "：" + StateText(l.state) + (l.write ? "　書込レイヤ" : "") +
                              (l.protect ? "　プロテクト" : "") + NameText(l.name) + "　要素 " +
                              std::to_string(l.entities));
            // Printed only when the group has skipped layers.
            if (g.emptyLayers > 0) out.push_back("　要素も名前もないレイヤ：" + std::to_string(g.emptyLayers));
            // Every group scales the same drawing-wide paper extents by its own scale. A group
            // without entities gets no line.
            if (s.extents && g.entities > 0) out.push_back("　実寸範囲：" + BoxText(RealExtents(*s.extents, g.scale)));
        }
    }
    std::vector<JwString> lines;
    lines.reserve(out.size());
    for (const std::string& line : out) lines.push_back(FromUtf8(line));
    return lines;
}

nlohmann::ordered_json LayoutToJson(const LayoutSummary& s) {
    using Json = nlohmann::ordered_json;
    Json j = Json::object();
    if (!s.drawing) {
        // A figure keeps the same three keys, each set to null.
        j["layer_groups"] = nullptr;
        j["paper"] = nullptr;
        j["extents"] = nullptr;
        return j;
    }
    Json groups = Json::array();
    // One entry for each group with entities, nested under extents beside paper_mm.
    Json real = Json::array();
    for (const LayerGroupSummary& g : s.groups) {
        Json layers = Json::array();
        for (const LayerSummary& l : g.layers)
            layers.push_back({{"code", l.code},
                              {"name", l.name},
                              {"state", l.state},
                              {"write", l.write},
                              {"protect", l.protect},
                              {"entities", l.entities}});
        groups.push_back({{"number", g.number},
                          {"code", g.code},
                          {"name", g.name},
                          {"scale", g.scale},
                          {"state", g.state},
                          {"write", g.write},
                          {"protect", g.protect},
                          {"entities", g.entities},
                          {"layers", std::move(layers)},
                          {"empty_layers", g.emptyLayers}});
        if (s.extents && g.entities > 0) {
            const ExtentsBox b = RealExtents(*s.extents, g.scale);
            real.push_back({{"group", g.number},
                            {"scale", g.scale},
                            {"min_x", b.minX},
                            {"min_y", b.minY},
                            {"max_x", b.maxX},
                            {"max_y", b.maxY}});
        }
    }
    j["layer_groups"] = std::move(groups);
    j["paper"] = {{"code", s.paper.code}, {"name", s.paper.name}, {"width", s.paper.width}, {"height", s.paper.height}};
    // Without extents, real is never filled and the whole key becomes null.
    if (s.extents)
        j["extents"] = {{"paper_mm", BoxJson(*s.extents)}, {"real", std::move(real)}};
    else
        j["extents"] = nullptr;
    return j;
}

}  // namespace jw

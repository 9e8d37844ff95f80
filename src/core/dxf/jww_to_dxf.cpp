// TJwwData::FileOutDXF: the conversion of a decoded JWW drawing into a
// TDXFmodel (line types, layers with their most used colour and line type,
// text styles, point symbol blocks, block definitions and every entity) and
// its writing. Jw_cad coordinates are paper millimetres with the origin at the
// paper centre; top-level entities are shifted by half the paper so that the
// DXF origin is the paper's lower-left corner, then scaled by their layer
// group's placement (deLgp). With one layout per drawing frame (space mode 2,
// frames from dxf/frames.cpp) every group is drawn at one common scale and
// the reference group's entities inside a frame 1:1 in its layout. Lines and
// arcs of curve groups may go to the polyline joining (dxf/polyline_join.cpp)
// and dimension groups into "*D" blocks with DIMENSIONs
// (dxf/dimension_rebuild.h).
#include "dxf/jww_to_dxf.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <numbers>
#include <optional>
#include <unordered_map>
#include <unordered_set>

#include "attributes/gra_attribute.h"
#include "drawing/image_size.h"
#include "drawing/placement.h"
#include "drawing/point_symbols.h"
#include "dxf/dimension_rebuild.h"
#include "dxf/dxf_model.h"
#include "dxf/dxf_palette.h"
#include "dxf/export_settings.h"
#include "dxf/frames.h"
#include "dxf/text_expansion.h"
#include "model/entity_list_view.h"
#include "model/file_formats.h"
#include "model/jw_data.h"
#include "support/file_io.h"
#include "support/geometry.h"
#include "support/numbers.h"
#include "support/paths.h"
#include "support/program_values.h"
#include "support/strings.h"

namespace jw {

// ---------------------------------------------------------------------------
// The conversion

namespace {

constexpr double kPi = std::numbers::pi;
constexpr int32_t kLayHojo = 2;   // DXF layer of auxiliary lines
constexpr int32_t kLayFirst = 4;  // DXF layer of Jw_cad layer 0 of group 0

double Deg(double rad) { return rad * 180 / kPi; }

}  // namespace

namespace {

class Converter {
public:
    Converter(const TJwwData& jw, TDXFmodel& m, const TgraAttribute& ga, const TDxfExportSettings& s,
              const JwString& dstFolder)
        : jw_(jw), m_(m), ga_(ga), s_(s), dstFolder_(dstFolder) {
        for (int32_t p = 0; p < static_cast<int32_t>(penArgb_.size()); ++p) {
            penArgb_[static_cast<size_t>(p)] = ga_.GetAttrColcol(p);
            penAci_[static_cast<size_t>(p)] = RgbToAci(penArgb_[static_cast<size_t>(p)]);
        }
        otherArgb_ = ga_.GetAttrColcol(-1);
        otherAci_ = RgbToAci(otherArgb_);
        shiftX_ = s_.paperX / 2;
        shiftY_ = s_.paperY / 2;
        base_ = std::clamp(s_.scaleGroup, 0, 15);
    }

    // The display colour of a pen and its colour index.
    bool PenKnown(int32_t pen) const { return pen >= 0 && pen < static_cast<int32_t>(penArgb_.size()); }
    uint32_t PenArgb(int32_t pen) const { return PenKnown(pen) ? penArgb_[static_cast<size_t>(pen)] : otherArgb_; }
    int32_t PenAci(int32_t pen) const { return PenKnown(pen) ? penAci_[static_cast<size_t>(pen)] : otherAci_; }

    // A solid of pen 10 has its own colour (red in the lowest byte).
    uint32_t SolidArgb(const TEntJwwSolid& s) const {
        const uint16_t pen = s.att.nPenColor;
        if (pen != 10) return PenArgb(pen);
        return JwOwnSolidArgb(s.Color);
    }
    int32_t SolidAci(const TEntJwwSolid& s) const {
        return s.att.nPenColor != 10 ? PenAci(s.att.nPenColor) : RgbToAci(SolidArgb(s));
    }

    // The busiest layer group besides the reference one (TJwLayerCount).
    void SetMainGroup(int32_t g) { mainGroup_ = g; }

    void CountLayers(TJwLayerCount& lc) {
        lc.JWW_Init();
        lc.gnmaxr = base_;
        auto counted = [&](const TEntJwwAttr& a, bool withLtype) {
            const uint16_t pen = a.nPenColor;
            const uint8_t style = a.nPenStyle;
            if (pen == 9 || (withLtype && style == 9)) return;
            lc.JWW_CountUp(JwGroupOf(a), JwLayerOf(a), PenArgb(pen), withLtype ? style : -1);
        };
        const EntityListView c = EntityListOf(jw_);
        c.ForEach([&](int32_t kind, size_t i) {
            switch (kind) {
                case kEntLine: counted(c.line[i].att, true); break;
                case kEntEnko: counted(c.enko[i].att, true); break;
                case kEntTen: counted(c.ten[i].att, false); break;
                case kEntMoji: counted(c.moji[i].att, false); break;
                case kEntSunpo:
                    counted(c.sunpo[i].Sen.att, true);
                    counted(c.sunpo[i].Moji.att, false);
                    break;
                case kEntSolid: {
                    const TEntJwwSolid& s = c.solid[i];
                    const uint16_t pen = s.att.nPenColor;
                    if (pen != 9) lc.JWW_CountUp(JwGroupOf(s.att), JwLayerOf(s.att), SolidArgb(s), -1);
                    break;
                }
                default: break;
            }
        });
        lc.CaluMax();
    }

    void AddLayers(const TJwLayerCount& lc) {
        m_.ReserveLayers(4 + 256);  // the four standard layers and the drawing's
        DxfAddStdLayers(m_);
        for (int32_t i = 0; i < 256; ++i) {
            const int32_t g = i / 16;
            const JwString gname =
                static_cast<size_t>(g) < jw_.EntLgrp.size() ? jw_.EntLgrp[g].aStrGLayName : JwString();
            const JwString lname = static_cast<size_t>(i) < jw_.EntLay.size() ? jw_.EntLay[i].aStrLayName : JwString();
            const TJwLayerCount_Work& r = lc.w(i);
            const int32_t col = r.colman >= 0 ? r.colman + 1 : 7;
            const int32_t ltp = r.ltpman >= 0 ? r.ltpman : 1;
            const JwString name = m_.AdjustLayerName(g, i % 16, m_.DefautLayerName(i, gname, lname));
            m_.AddLayer(name, col, ltp, 0, JwLayerShown(jw_, g, i % 16), true);
        }
    }

    void AddStyles() {
        DxfAddStdStyles(m_);
        if (s_.mojiStyle == 1) {
            m_.AddStyle(u"MOJI1", u"exthalf2.shx", u"extfont2.shx", 0, 1, 0, 2, false);
            m_.AddStyle(u"MOJI1T", u"exthalf2.shx", u"@extfont2.shx", 0, 1, 0, 2, true);
        } else if (s_.mojiStyle == 2) {
            for (size_t k = 0; k < HeldCount(jw_.FontNames, jw_.FontNameN); ++k) {
                const JwString n = IntStr(static_cast<int32_t>(k + 1));
                const JwString& f = jw_.FontNames[k];
                m_.AddStyle(u"MOJI" + n, f + u".ttf", JwString(), 0, 1, 0, 2, false);
                m_.AddStyle(u"MOJI" + n + u"T", u"@" + f + u".ttf", JwString(), 0, 1, 0, 2, true);
            }
        } else {
            m_.AddStyle(u"MOJI0", u"exthalf2.shx", u"extfont2.shx", 0, 1, 0, 2, false);
            m_.AddStyle(u"MOJI0T", u"exthalf2.shx", u"@extfont2.shx", 0, 1, 0, 2, true);
            for (int32_t k = 1; k <= 10; ++k) {
                double w = 1, h = 0;
                if (static_cast<size_t>(k - 1) < jw_.EntMoj.size()) {
                    const TEntJwwMojiType& t = jw_.EntMoj[static_cast<size_t>(k - 1)];
                    h = t.adMojiY;
                    if (std::isfinite(t.adMojiX) && std::isfinite(h) && h != 0) w = t.adMojiX / h;
                }
                const JwString n = IntStr(k);
                m_.AddStyle(u"MOJI" + n, u"exthalf2.shx", u"extfont2.shx", 0, w, 0, h, false);
                m_.AddStyle(u"MOJI" + n + u"T", u"exthalf2.shx", u"@extfont2.shx", 0, w, 0, h, true);
            }
        }
    }

    bool HasPoints() const {
        auto inContainer = [](const EntityListView& c) {
            if (c.tenN > 0) return true;
            for (size_t i = 0; i < c.sunpoN; ++i)
                if (c.sunpo[i].bSxfMode != 0) return true;
            return false;
        };
        if (inContainer(EntityListOf(jw_))) return true;
        for (size_t d = 0; d < HeldCount(jw_.EntBlockDef, jw_.EntBlockDefN); ++d)
            if (jw_.EntBlockDef[d].ref_flag && inContainer(EntityListOf(jw_.EntBlockDef[d]))) return true;
        return false;
    }

    void AddBlockDefs() {
        const size_t n = HeldCount(jw_.EntBlockDef, jw_.EntBlockDefN);
        defIdx_.assign(n, -1);
        for (size_t d = 0; d < n; ++d) {
            const TEntJwwBlockDef& def = jw_.EntBlockDef[d];
            if (!def.ref_flag) continue;
            const uint32_t number = def.nNumber;
            JwString name = def.strName;
            const size_t cut = name.find(u"@@SfigorgFlag@@");
            if (cut != JwString::npos) name.resize(cut);
            const int32_t idx = m_.AddBlockDef(name, static_cast<int32_t>(number));
            defIdx_[d] = idx;
            if (idx >= 0) byNumber_.emplace(number, idx);  // the first definition of a number wins
        }
    }

    // The layer-group placement, the rebuilt dimensions' blocks, the block
    // definitions, then every container: the top level and each used
    // definition, each with its image texts, its entities, its rebuilt
    // dimensions and its joined polylines in this order.
    void ConvertAll() {
        for (int32_t g = 0; g < 16; ++g)
            m_.deLgp[static_cast<size_t>(g)].sc =
                JwSafeScale(static_cast<size_t>(g) < jw_.EntLgrp.size() ? jw_.EntLgrp[g].adScale : 1.0);
        const int32_t mainGroup = std::clamp(mainGroup_, 0, 15);
        mainScale_ = m_.deLgp[static_cast<size_t>(mainGroup)].sc;
        m_.SetLgp(base_, mainGroup);

        // A definition must not contain itself, directly or through others:
        // the inserts that would close such a cycle are left out.
        closing_ = jw_.CycleClosingInserts();
        cut_ = 0;
        if (s_.dimension) DimensionBlocks();
        AddBlockDefs();
        // The drawing's records come in their kinds' numbers: room for them at once.
        const EntityListView top = EntityListOf(jw_);
        ReserveLarge(m_.de.No, top.noN);
        ReserveLarge(m_.de.Line, top.lineN);
        ReserveLarge(m_.de.Arc, top.enkoN);
        ReserveLarge(m_.de.Ten, top.tenN);
        ReserveLarge(m_.de.Moji, top.mojiN);
        Container(top, -1, -1);
        for (size_t d = 0; d < defIdx_.size(); ++d) {
            if (defIdx_[d] < 0) continue;
            m_.Pw_Init();
            Container(EntityListOf(jw_.EntBlockDef[d]), static_cast<int32_t>(d), defIdx_[d]);
        }
        if (cut_ > 0)
            m_.Warnings.push_back(std::to_string(cut_) + (cut_ == 1 ? " block insert" : " block inserts") +
                                  " left out: each would make a block definition contain itself");
        if (m_.Spa == 1) {
            BlockContentsExtents();
            m_.SetVPortArea();
        }
    }

private:
    const TJwwData& jw_;
    TDXFmodel& m_;
    const TgraAttribute& ga_;
    const TDxfExportSettings& s_;
    JwString dstFolder_;
    std::array<uint32_t, 357> penArgb_{};  // pens 0-356; any other pen has otherArgb_
    std::array<int32_t, 357> penAci_{};
    uint32_t otherArgb_ = 0;
    int32_t otherAci_ = 7;
    std::vector<int32_t> defIdx_;                     // Jw_cad definition -> DXF block (-1 unused)
    std::unordered_map<uint32_t, int32_t> byNumber_;  // Jw_cad block number -> DXF block
    double shiftX_ = 0, shiftY_ = 0;
    int32_t base_ = 0;
    int32_t mainGroup_ = -1;  // the busiest group besides the reference one
    double mainScale_ = 1;    // its scale

    using Place = TJwPlace;

    // A rebuilt dimension: its group, its "*D" block, the placement of its
    // DIMENSION (which its block's members share) and what was recognised.
    struct Dimension {
        int32_t group = 0;
        int32_t block = -1;
        Place place;
        DxfDimRecognition rec;
    };
    std::unordered_map<int32_t, std::vector<Dimension>> dims_;  // by container (-1 top level), in ga order
    std::unordered_map<int32_t, std::vector<char>> taken_;      // members moved into "*D" blocks, by container
    std::vector<std::vector<char>> closing_;                    // per definition, the inserts that would close a cycle
    int64_t cut_ = 0;                                           // inserts left out for that
    const Place* forced_ = nullptr;  // while a "*D" block is filled: the placement of all its members

    // Placement of an entity of group g: top level (bn < 0) or in a block.
    Place PlaceOf(int32_t g, int32_t bn) const {
        if (forced_ != nullptr) return *forced_;
        const TDXF_LGroup& l = m_.deLgp[static_cast<size_t>(g)];
        Place p;
        p.g = g;
        p.top = p.shift = bn < 0;
        p.shiftX = shiftX_;
        p.shiftY = shiftY_;
        if (m_.Spa == 2) {
            p.sc = mainScale_;  // every group; the reference group's entities in a frame: see InFrame
            return p;
        }
        p.sc = l.sc;
        if (p.top) {
            p.dx = l.dx;
            p.dy = l.dy;
            p.sp = (m_.Spa == 1 && g == base_) ? 1 : 0;
        }
        return p;
    }
    // Space mode 2: a top-level entity of the reference group goes into the
    // layout of the frame it touches (test() answers the frame's index, -1
    // none), drawn 1:1 from the frame's lower-left corner.
    template <class Test>
    Place InFrame(Place p, Test&& test) const {
        if (m_.Spa != 2 || !p.top || p.g != base_) return p;
        const int32_t k = test();
        if (k < 0) return p;
        const TJwZumenWakuWork& f = m_.zw_w[static_cast<size_t>(k)];
        p.sp = k + 1;
        p.sc = 1;
        p.dx = -(f.x1 + shiftX_);
        p.dy = -(f.y1 + shiftY_);
        return p;
    }
    static double X(const Place& p, double x) { return p.X(x); }
    static double Y(const Place& p, double y) { return p.Y(y); }
    // Widens the viewport of the entity's group (space mode 1, top level).
    void View(const Place& p, double x, double y) {
        if (m_.Spa == 1 && p.top) m_.SetVPortMinMax(m_.deLgp[static_cast<size_t>(p.g)].n, p.Sx(x), p.Sy(y));
    }

    static int32_t LayerIndex(const TEntJwwAttr& a) { return DxfLayerIndex(a); }
    static int32_t LayerOf(const TEntJwwAttr& a, bool ltypeCounts) { return DxfLayerFor(a, ltypeCounts); }
    static int32_t Ltype(const TEntJwwAttr& a) { return PenStyleToLtype(a.nPenStyle); }
    static int32_t Width(const TEntJwwAttr& a) { return PenWidthToLineWeight(a.nPenWidth); }

    // The image texts, the entities not moved into a "*D" block, the
    // container's rebuilt dimensions and its joined polylines. d is the
    // Jw_cad definition (-1 the top level), bn its DXF block.
    void Container(const EntityListView& c, int32_t d, int32_t bn) {
        c.ForEach([&](int32_t kind, size_t i) {
            if (kind == kEntMoji && JwIsImageText(c.moji[i].str)) Image(c.moji[i], bn);
        });
        const auto marks = taken_.find(d);
        const std::vector<char>* taken = marks == taken_.end() ? nullptr : &marks->second;
        const std::vector<char>* cuts = d >= 0 && static_cast<size_t>(d) < closing_.size() ? &closing_[d] : nullptr;
        for (size_t k = 0; k < c.noN; ++k) {
            if (!c.Valid(c.no[k]) || (taken != nullptr && (*taken)[k] != 0)) continue;
            const size_t i = static_cast<size_t>(c.no[k].EntNo);
            if (c.no[k].EntType == kEntBlock && cuts != nullptr && i < cuts->size() && (*cuts)[i] != 0) {
                ++cut_;  // would close a cycle
                continue;
            }
            Entity(c, c.no[k].EntType, i, bn, static_cast<int32_t>(k));
        }
        Dimensions(d, bn);
        Chains(bn);
    }

    void Entity(const EntityListView& c, int32_t kind, size_t i, int32_t bn, int32_t pos) {
        switch (kind) {
            case kEntLine:
                if (!Join(c.line[i], pos)) Line(c.line[i], bn);
                break;
            case kEntEnko:
                if (!Join(c.enko[i], pos)) Arc(c.enko[i], bn);
                break;
            case kEntTen: Ten(c.ten[i], bn); break;
            case kEntMoji: Moji(c.moji[i], bn); break;
            case kEntSunpo: Sunpo(c.sunpo[i], bn); break;
            case kEntSolid: Solid(c.solid[i], bn); break;
            case kEntBlock: Insert(c.block[i], bn); break;
            default: break;
        }
    }

    void AddLine(const Place& p, int32_t ly, int32_t co, int32_t tp, int32_t wd, int32_t bn, double x1, double y1,
                 double x2, double y2) {
        if (p.top) {
            m_.AddLine(p.sp, ly, co, tp, wd, X(p, x1), Y(p, y1), X(p, x2), Y(p, y2));
            View(p, x1, y1);
            View(p, x2, y2);
        } else {
            m_.AddBlockLine(bn, 0, ly, co, tp, wd, X(p, x1), Y(p, y1), X(p, x2), Y(p, y2));
        }
    }

    void Line(const TEntJwwLine& l, int32_t bn) {
        const double x1 = l.start_x, y1 = l.start_y, x2 = l.end_x, y2 = l.end_y;
        if (JwCoincide(x1, y1, x2, y2)) return;
        const Place p = InFrame(PlaceOf(JwGroupOf(l.att), bn), [&] { return m_.Zw_ClipLine(x1, y1, x2, y2); });
        AddLine(p, LayerOf(l.att, true), PenAci(l.att.nPenColor), Ltype(l.att), Width(l.att), bn, x1, y1, x2, y2);
    }

    // ---- polyline joining ----

    // Hands a line of a curve group to the joining (true), unless joining is
    // off, it is drawn as a part of a dimension (0x20, 0x2000), or a "*D"
    // block is being filled.
    bool Join(const TEntJwwLine& l, int32_t pos) {
        const TEntJwwAttr& a = l.att;
        if (!s_.joinLines || forced_ != nullptr || a.lGroup == 0 || (a.sFlg & 0x2020) != 0) return false;
        if (JwCoincide(l.start_x, l.start_y, l.end_x, l.end_y)) return true;  // dropped as without joining
        m_.Pw_AddEnt(static_cast<int32_t>(a.lGroup), pos, 1, 16 * JwGroupOf(a) + JwLayerOf(a), a.nPenColor, a.nPenStyle,
                     a.nPenWidth, l.start_x, l.start_y, l.end_x, l.end_y, 0);
        return true;
    }

    // The same for a circular arc that is neither whole nor of zero sweep.
    bool Join(const TEntJwwEnko& e, int32_t pos) {
        const TEntJwwAttr& a = e.att;
        const double s = e.radEnkoKaku;
        if (!s_.joinLines || forced_ != nullptr || a.lGroup == 0 || (a.sFlg & 0x60) != 0 ||
            !(std::fabs(e.dHenpeiRitsu - 1) <= 1e-12) || e.bZenEnFlg != 0 || !(std::fabs(s) > 1e-12) ||
            !(std::fabs(std::fabs(s) - 2 * kPi) > 1e-12))
            return false;
        const double a1 = e.radKaishiKaku + e.radKatamukiKaku, a2 = a1 + s, r = e.dHankei;
        m_.Pw_AddEnt(static_cast<int32_t>(a.lGroup), pos, 2, 16 * JwGroupOf(a) + JwLayerOf(a), a.nPenColor, a.nPenStyle,
                     a.nPenWidth, e.start_x + r * std::cos(a1), e.start_y + r * std::sin(a1),
                     e.start_x + r * std::cos(a2), e.start_y + r * std::sin(a2), s);
        return true;
    }

    // The chains of the container's curve groups, each as one polyline.
    void Chains(int32_t bn) {
        m_.Pw_Sort();
        std::vector<TDXF_PLinePoint> pts;
        for (const TDXF_PolyWorkSub& ch : m_.dpw2) {
            const int32_t g = std::clamp(ch.lay / 16, 0, 15);
            const Place p = InFrame(PlaceOf(g, bn), [&] {
                TJwBox b;
                for (const TDXF_PLinePoint& v : ch.v) b.Add(v.x, v.y);
                return m_.Zw_ClipSquare(b.x1, b.y1, b.x2, b.y1, b.x2, b.y2, b.x1, b.y2);
            });
            const int32_t ly = (ch.ltp == 9 || ch.col == 9) ? kLayHojo : ch.lay + kLayFirst;
            pts.clear();
            for (const TDXF_PLinePoint& v : ch.v) pts.push_back({X(p, v.x), Y(p, v.y), v.a});
            const int32_t co = PenAci(ch.col), tp = PenStyleToLtype(ch.ltp), wd = PenWidthToLineWeight(ch.wid);
            if (p.top) {
                m_.AddPLine(p.sp, ly, co, tp, wd, 0, 0, ch.clf, pts);
                for (const TDXF_PLinePoint& v : ch.v) View(p, v.x, v.y);
            } else {
                m_.AddBlockPLine(bn, 0, ly, co, tp, wd, 0, 0, ch.clf, pts);
            }
        }
        m_.Pw_Init();
    }

    // ---- rebuilt dimensions ----

    // Groups the drawing's dimension entities, recognises the groups, and
    // moves the members of each recognised group into a block "*D<n>", drawn
    // where its DIMENSION will stand.
    void DimensionBlocks() {
        std::vector<TGroupAttrField> groups = DxfDimensionGroups(jw_);
        std::vector<Dimension> found;
        for (size_t g = 0; g < groups.size(); ++g) {
            DxfDimRecognition rec = DxfRecogniseDimension(DxfDimContainer(jw_, groups[g].bn), groups[g]);
            if (rec.kind == DxfDimKind::None) continue;
            groups[g].dn = static_cast<int32_t>(found.size());
            found.push_back(Dimension{static_cast<int32_t>(g), -1, {}, std::move(rec)});
        }
        for (Dimension& dim : found) {
            const TGroupAttrField& g = groups[static_cast<size_t>(dim.group)];
            dim.block = m_.AddBlockDef(u"*D" + IntStr(g.dn), -1);
            if (dim.block < 0) continue;
            const DxfDimRecognition& r = dim.rec;
            dim.place =
                InFrame(PlaceOf(JwGroupOf(*r.own), g.bn), [&] { return m_.Zw_ClipLine(r.x1, r.y1, r.x2, r.y2); });
            Place members = dim.place;
            members.top = false;
            forced_ = &members;
            const EntityListView c = DxfDimContainer(jw_, g.bn);
            std::vector<char>& taken = taken_[g.bn];
            taken.resize(c.noN, 0);
            for (const int32_t pos : g.id) {
                const TEntJwwNo& n = c.no[static_cast<size_t>(pos)];
                Entity(c, n.EntType, static_cast<size_t>(n.EntNo), dim.block, pos);
                taken[static_cast<size_t>(pos)] = 1;
            }
            forced_ = nullptr;
            dims_[g.bn].push_back(std::move(dim));
        }
    }

    // The DIMENSIONs of container d (into DXF block bn, -1 the top level).
    void Dimensions(int32_t d, int32_t bn) {
        const auto it = dims_.find(d);
        if (it == dims_.end()) return;
        for (const Dimension& dim : it->second) {
            const Place& p = dim.place;
            const DxfDimRecognition& r = dim.rec;
            DxfDimPlace where{p.shift ? shiftX_ : 0, p.shift ? shiftY_ : 0, p.sc, p.dx, p.dy};
            TDXF_Dimension rec = DxfDimensionRecord(r, where);
            rec.bln = dim.block;
            const TEntJwwAttr& pen = *r.pen;
            rec.lay = (pen.nPenColor == 9 || pen.nPenStyle == 9) ? kLayHojo : LayerIndex(*r.own);
            rec.col = PenAci(pen.nPenColor);
            rec.typ = Ltype(pen);
            rec.wid = Width(pen);
            if (p.top) {
                rec.spc = p.sp;
                m_.AddDim(rec);
                for (const auto& [x, y] : DxfDimensionPoints(r)) View(p, x, y);
            } else {
                m_.AddBlockDim(bn, rec);
            }
        }
    }

    // An arc, circle or ellipse in Jw_cad terms (radians; sweep 0 or a full
    // flag: whole).
    void ArcShape(Place p, int32_t ly, int32_t co, int32_t tp, int32_t wd, int32_t bn, double cx, double cy, double r,
                  double h, double tilt, double start, double sweep, bool whole) {
        const TJwArcShape shape = JwArcShapeOf(cx, cy, r, h, tilt, start, sweep, whole);
        if (!shape.ok) return;
        r = shape.r;
        h = shape.h;
        const double sa = shape.sa, da = shape.da, ka = shape.ka;
        p = InFrame(p, [&] { return m_.Zw_ClipArc(cx, cy, r, h, sa, da, ka); });
        if (p.top) {
            m_.AddArc(p.sp, ly, co, tp, wd, X(p, cx), Y(p, cy), r * p.sc, h, sa, da, ka);
            if (m_.Spa == 1) {
                // 33 points along the arc; a zero sweep is a whole turn.
                const double span = (da == 0 ? 360 : da) * kPi / 180, s0 = sa * kPi / 180, k0 = ka * kPi / 180;
                const double ck = std::cos(k0), sk = std::sin(k0);
                for (int k = 0; k <= 32; ++k) {
                    const double t = s0 + span * k / 32;
                    const double ex = r * std::cos(t), ey = r * h * std::sin(t);
                    View(p, cx + ex * ck - ey * sk, cy + ex * sk + ey * ck);
                }
            }
        } else {
            m_.AddBlockArc(bn, 0, ly, co, tp, wd, X(p, cx), Y(p, cy), r * p.sc, h, sa, da, ka);
        }
    }

    void Arc(const TEntJwwEnko& a, int32_t bn) {
        const Place p = PlaceOf(JwGroupOf(a.att), bn);
        ArcShape(p, LayerOf(a.att, true), PenAci(a.att.nPenColor), Ltype(a.att), Width(a.att), bn, a.start_x, a.start_y,
                 a.dHankei, a.dHenpeiRitsu, a.radKatamukiKaku, a.radKaishiKaku, a.radEnkoKaku, a.bZenEnFlg != 0);
    }

    void Ten(const TEntJwwTen& t, int32_t bn) {
        const double x = t.start_x, y = t.start_y;
        const Place p = InFrame(PlaceOf(JwGroupOf(t.att), bn), [&] { return m_.Zw_ClipTen(x, y); });
        const int32_t ly = LayerOf(t.att, false);
        if (t.bKariten == 1) {
            const double r = s_.tenRadius * p.sc;
            if (!(r > 0)) return;
            if (p.top) {
                m_.AddArc(p.sp, ly, 0, 0, 0, X(p, x), Y(p, y), r, 1, 0, 0, 0);
                View(p, x, y);
            } else {
                m_.AddBlockArc(bn, 0, ly, 0, 0, 0, X(p, x), Y(p, y), r, 1, 0, 0, 0);
            }
            return;
        }
        const TJwPointMark mark = JwPointMarkOf(t, ga_);
        const int32_t code = mark.code;
        const double rot = mark.rot;
        const int32_t wd = code == 0 ? 5 : Width(t.att);
        const uint16_t pen = t.att.nPenColor;
        const double scale = mark.scale * p.sc;
        if (p.top) {
            m_.AddTen(p.sp, ly, PenAci(pen), wd, code, X(p, x), Y(p, y), rot, scale);
            View(p, x, y);
        } else {
            m_.AddBlockTen(bn, 0, ly, PenAci(pen), wd, code, X(p, x), Y(p, y), rot, scale);
        }
    }

    void Moji(const TEntJwwMoji& t, int32_t bn) {
        const double sx = t.start_x, sy = t.start_y, ex = t.end_x, ey = t.end_y;
        if (JwCoincide(sx, sy, ex, ey) || JwIsImageText(t.str)) return;
        const uint16_t flg = t.att.sFlg;
        const bool vertical = (flg & 0x20) != 0;
        // The text box: the text line and the same moved by the text height.
        const Place p = InFrame(PlaceOf(JwGroupOf(t.att), bn), [&] {
            const double r = std::atan2(ey - sy, ex - sx), th = vertical ? t.dSizeX : t.dSizeY;
            const double nx = -th * std::sin(r), ny = th * std::cos(r);
            return m_.Zw_ClipSquare(sx, sy, ex, ey, ex + nx, ey + ny, sx + nx, sy + ny);
        });
        const int32_t ly = LayerOf(t.att, false);
        // The column of a vertical text is centred on Jw_cad's text line;
        // DXF's base line is one side of it (text styles of modes 0 and 1).
        const TJwTextLine l = JwTextLineOf(t, p, s_.mojiStyle < 2);
        const uint8_t bas = t.att.nPenStyle;
        const int32_t co = PenAci(t.att.nPenColor);
        if (p.top) {
            m_.AddMoji(p.sp, ly, co, l.typ, bas, l.fl, l.x1, l.y1, l.x2, l.y2, l.w, l.h, l.d, l.a, l.font, t.str);
            View(p, sx, sy);
            View(p, ex, ey);
        } else {
            m_.AddBlockMoji(bn, 0, ly, co, l.typ, bas, l.fl, l.x1, l.y1, l.x2, l.y2, l.w, l.h, l.d, l.a, l.font, t.str);
        }
    }

    void Sunpo(const TEntJwwSunpo& s, int32_t bn) {
        Line(s.Sen, bn);
        Moji(s.Moji, bn);
        if (s.bSxfMode != 0) {
            Line(s.Ho1, bn);
            Line(s.Ho2, bn);
            Ten(s.Te1, bn);
            Ten(s.Te2, bn);
        }
    }

    void Solid(const TEntJwwSolid& s, int32_t bn) {
        Place p = PlaceOf(JwGroupOf(s.att), bn);
        const int32_t ly = LayerOf(s.att, false);
        const int32_t co = SolidAci(s);
        const uint8_t style = s.att.nPenStyle;
        if (style < 101) {
            const double cx[4] = {s.start_x, s.DPoint2_x, s.DPoint3_x, s.end_x};
            const double cy[4] = {s.start_y, s.DPoint2_y, s.DPoint3_y, s.end_y};
            p = InFrame(p, [&] { return m_.Zw_ClipSquare(cx[0], cy[0], cx[1], cy[1], cx[2], cy[2], cx[3], cy[3]); });
            double x[4], y[4];
            const int n = JwSolidCorners(s, x, y);
            if (n == 2) {
                AddLine(p, ly, co, 1, Width(s.att), bn, x[0], y[0], x[1], y[1]);
                return;
            }
            if (n < 3) return;
            if (p.top) {
                if (n == 4)
                    m_.AddSolid4(p.sp, ly, co, X(p, x[0]), Y(p, y[0]), X(p, x[1]), Y(p, y[1]), X(p, x[2]), Y(p, y[2]),
                                 X(p, x[3]), Y(p, y[3]));
                else
                    m_.AddSolid3(p.sp, ly, co, X(p, x[0]), Y(p, y[0]), X(p, x[1]), Y(p, y[1]), X(p, x[2]), Y(p, y[2]));
                for (int k = 0; k < n; ++k) View(p, x[k], y[k]);
            } else if (n == 4) {
                m_.AddBlockSolid4(bn, 0, ly, co, X(p, x[0]), Y(p, y[0]), X(p, x[1]), Y(p, y[1]), X(p, x[2]), Y(p, y[2]),
                                  X(p, x[3]), Y(p, y[3]));
            } else {
                m_.AddBlockSolid3(bn, 0, ly, co, X(p, x[0]), Y(p, y[0]), X(p, x[1]), Y(p, y[1]), X(p, x[2]),
                                  Y(p, y[2]));
            }
            return;
        }
        if (style == 111) {
            // A filled circle or sector, written as its outline.
            ArcShape(p, ly, co, 1, Width(s.att), bn, s.start_x, s.start_y, s.end_x, s.end_y, s.DPoint2_x, s.DPoint2_y,
                     s.DPoint3_x, JwArcSolidWhole(s));
        }
    }

    void Insert(const TEntJwwBlock& b, int32_t bn) {
        const uint32_t number = b.nNumber;
        const auto it = byNumber_.find(number);
        if (it == byNumber_.end()) return;
        const double x = b.DPKijunTen_x, y = b.DPKijunTen_y;
        const Place p = InFrame(PlaceOf(JwGroupOf(b.att), bn), [&] { return m_.Zw_ClipTen(x, y); });
        const int32_t ly = LayerOf(b.att, true);
        const double a = JwNormDeg(Deg(b.radKaitenKaku));
        double bx = b.dBairitsuX, by = b.dBairitsuY;
        if (!std::isfinite(bx)) bx = 1;
        if (!std::isfinite(by)) by = 1;
        if (m_.Spa == 2 && p.sc != mainScale_) {
            // Block contents are drawn at the common scale; an insert placed
            // 1:1 in a frame's layout shrinks them back to paper size.
            bx *= p.sc / mainScale_;
            by *= p.sc / mainScale_;
        }
        const int32_t co = PenAci(b.att.nPenColor), tp = Ltype(b.att), wd = Width(b.att);
        if (p.top) {
            m_.AddBlock(p.sp, ly, co, tp, wd, it->second, X(p, x), Y(p, y), a, bx, by);
            View(p, x, y);
        } else {
            m_.AddBlockBlock(bn, 0, ly, co, tp, wd, it->second, X(p, x), Y(p, y), a, bx, by);
        }
    }

    // Image text "^@BM" + file + "," + width, ...: an IMAGE of the file.
    void Image(const TEntJwwMoji& t, int32_t bn) {
        const double sx = t.start_x, sy = t.start_y, ex = t.end_x, ey = t.end_y;
        if (JwCoincide(sx, sy, ex, ey)) return;
        const TJwImageText image = JwImageTextOf(t.str);
        if (!image.ok) return;
        const double w = image.w;
        const bool linked = !image.bound;
        if (linked && s_.noLinkedImages) return;
        const JwString path = JwImagePath(image.file, jw_.BindImageFolder, JwFileName);
        int32_t pxw = 0, pxh = 0;
        if (path.empty() || !JwImagePixelSize(path, pxw, pxh)) return;
        const double h = w * pxh / pxw;
        const double a = image.rot;
        const double r = a * kPi / 180, c = std::cos(r), sn = std::sin(r);
        double cx[4], cy[4];  // the corners of the placed picture
        const double u[4] = {0, w, w, 0}, v[4] = {0, 0, h, h};
        for (int k = 0; k < 4; ++k) cx[k] = sx + u[k] * c - v[k] * sn, cy[k] = sy + u[k] * sn + v[k] * c;
        const Place p = InFrame(PlaceOf(JwGroupOf(t.att), bn), [&] {
            return m_.Zw_ClipSquare(cx[0], cy[0], cx[1], cy[1], cx[2], cy[2], cx[3], cy[3]);
        });
        const double dw = w * p.sc, dh = h * p.sc;
        const int32_t listed = m_.AddFList(path, dstFolder_, pxw, pxh, dw, dh, 0);
        if (listed < 0) return;
        if (linked) m_.deFList[static_cast<size_t>(listed)].linked = true;
        const int32_t ly = LayerIndex(t.att);
        if (p.top) {
            m_.AddImage(p.sp, ly, X(p, sx), Y(p, sy), pxw, pxh, dw, dh, a, path);
            for (int k = 0; k < 4; ++k) View(p, cx[k], cy[k]);
        } else {
            m_.AddBlockImage(bn, 0, ly, X(p, sx), Y(p, sy), pxw, pxh, dw, dh, a, path);
        }
    }

    // Space mode 1: the contents of placed blocks widen the viewport of the
    // top-level insert that places them (each definition's own box, placed).
    void BlockContentsExtents() {
        const size_t nodeN = HeldCount(jw_.EntBlockTree, jw_.EntBlockTreeN);
        if (nodeN == 0) return;
        std::vector<TJwBox> boxes(defIdx_.size());
        std::vector<char> done(defIdx_.size(), 0);
        std::vector<int32_t> rootGroup(nodeN, 0);
        for (size_t k = 0; k < nodeN; ++k) {
            const TEntJwwBlockTree& node = jw_.EntBlockTree[k];
            const int32_t parent = node.parent;
            rootGroup[k] = (parent >= 0 && static_cast<size_t>(parent) < k) ? rootGroup[static_cast<size_t>(parent)]
                                                                            : JwGroupOf(node.att);
            const int32_t d = node.defno;
            if (d < 0 || static_cast<size_t>(d) >= defIdx_.size()) continue;
            if (!done[d]) {
                boxes[d] = DefinitionBox(jw_.EntBlockDef[d]);
                done[d] = 1;
            }
            const TJwBox& b = boxes[d];
            if (b.Empty()) continue;
            Place p = PlaceOf(rootGroup[k], -1);
            for (const auto& [u, v] : std::initializer_list<std::pair<double, double>>{
                     {b.x1, b.y1}, {b.x2, b.y1}, {b.x2, b.y2}, {b.x1, b.y2}}) {
                const double x = node.r1 * u + node.r2 * v + node.x, y = node.r3 * u + node.r4 * v + node.y;
                if (std::isfinite(x) && std::isfinite(y)) View(p, x, y);
            }
        }
    }

    static TJwBox DefinitionBox(const TEntJwwBlockDef& d) {
        TJwBox b;
        const EntityListView c = EntityListOf(d);
        for (size_t i = 0; i < c.lineN; ++i) {
            b.Add(c.line[i].start_x, c.line[i].start_y);
            b.Add(c.line[i].end_x, c.line[i].end_y);
        }
        for (size_t i = 0; i < c.enkoN; ++i) {
            const double cx = c.enko[i].start_x, cy = c.enko[i].start_y, r = std::fabs(c.enko[i].dHankei);
            b.Add(cx - r, cy - r);
            b.Add(cx + r, cy + r);
        }
        for (size_t i = 0; i < c.tenN; ++i) b.Add(c.ten[i].start_x, c.ten[i].start_y);
        for (size_t i = 0; i < c.mojiN; ++i) {
            b.Add(c.moji[i].start_x, c.moji[i].start_y);
            b.Add(c.moji[i].end_x, c.moji[i].end_y);
        }
        for (size_t i = 0; i < c.sunpoN; ++i) {
            b.Add(c.sunpo[i].Sen.start_x, c.sunpo[i].Sen.start_y);
            b.Add(c.sunpo[i].Sen.end_x, c.sunpo[i].Sen.end_y);
        }
        for (size_t i = 0; i < c.solidN; ++i) {
            b.Add(c.solid[i].start_x, c.solid[i].start_y);
            if (c.solid[i].att.nPenStyle < 101) {
                b.Add(c.solid[i].end_x, c.solid[i].end_y);
                b.Add(c.solid[i].DPoint2_x, c.solid[i].DPoint2_y);
                b.Add(c.solid[i].DPoint3_x, c.solid[i].DPoint3_y);
            }
        }
        return b;
    }
};

// The folder of the DXF file, with a separator.
JwString FolderOf(const JwString& fname) {
    std::filesystem::path parent = NativePath(fname).parent_path();
    if (parent.empty()) parent = ".";
    return AddPathDelim(FromNativePath(parent));
}

}  // namespace

bool TJwwData::FileOutDXF(const JwString& FName, int32_t Ver) {
    return DxfExport(*this, FName, Ver, DxfExportSettingsFromGlobals(), &DxfOutMainGroup);
}

bool DxfExport(TJwwData& jw, const JwString& FName, int32_t Ver, const TDxfExportSettings& s, int32_t* mainGroup) {
    TDXFmodel m;
    const int32_t g = JwwToDxfModel(jw, m, Ver, FName, s);
    if (mainGroup != nullptr) *mainGroup = g;
    const bool ok = m.SaveDXF(JwFileName, FName);
    jw.LastError = m.LastError;
    jw.DxfWarnings = m.Warnings;
    return ok;
}

int32_t JwwToDxfModel(TJwwData& jw, TDXFmodel& m, int32_t Ver, const JwString& FName, const TDxfExportSettings& s) {
    m.DataInit();
    m.dstName = FName;  // the image copies never take the DXF's own name
    const int32_t ver = std::clamp(Ver, int32_t{kDxfR12}, int32_t{kDxf2007});
    m.SetDXFVer(ver, std::clamp(s.space, 0, 2));
    m.SetAppName(s.appName);
    const int32_t base = std::clamp(s.scaleGroup, 0, 15);
    const TDxfExtents& e = s.extents;
    m.SetPap(s.paperX / 2 + e.minX, s.paperY / 2 + e.minY, s.paperX / 2 + e.maxX, s.paperY / 2 + e.maxY, s.paperX,
             s.paperY);
    m.SetScale(JwSafeScale(static_cast<size_t>(base) < jw.EntLgrp.size() ? jw.EntLgrp[base].adScale : 1.0));

    // The display attributes give every pen colour; without a session a
    // freshly set-up table stands in.
    std::optional<TgraAttribute> fallback;
    if (JwGraAttr == nullptr) JwGraAttrSetup(fallback.emplace());
    const TgraAttribute& ga = JwGraAttr ? *JwGraAttr : *fallback;

    DxfSetMojiExpContext(jw, ga, s.mojiExp1, s.mojiExp2, m);
    m.SetLayerNameType(s.layerNameType);
    m.SetTenTransType(s.tenType, s.tenRadius);
    m.SetMojiStyle(s.mojiStyle);

    // A bound image stored compressed is read and copied in its plain form.
    if (jw.BindImageN > 0) jw.BindImageExplode();

    Converter c(jw, m, ga, s, FolderOf(FName));
    DxfAddStdLtypes(m);
    DxfAddSxfLtypes(m);
    DxfAddSxfExtLtypes(jw, m);

    TJwLayerCount count;
    c.CountLayers(count);
    c.SetMainGroup(count.gnmax);
    c.AddLayers(count);
    if (s.mojiStyle == 2) jw.GetFontNames();
    c.AddStyles();
    if (c.HasPoints()) {
        DxfAddTenBlock(m);
        DxfAddTenMarkerBlocks(m);
    }
    if (m.Spa == 2) DxfFindFrames(jw, s, m);
    c.ConvertAll();
    return count.gnmax;
}

}  // namespace jw

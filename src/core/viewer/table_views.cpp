// The twelve tables as a data source computed cell by cell from the model.
#include "viewer/table_views.h"

#include <algorithm>
#include <cstring>
#include <functional>
#include <type_traits>
#include <utility>
#include <vector>

#include "model/entity_list_view.h"
#include "support/numbers.h"

namespace jw {

namespace {

JwString Int(int32_t v) { return IntStr(v); }
JwString Real(double v) { return FloatStr(v); }
JwString Hex8(uint32_t v) { return HexStr(v, 8); }
JwString Hex6(uint32_t v) { return HexStr(v, 6); }

// An entry of a table the model may hold fewer entries of than the grid has
// rows (a failed read); null when the model has no such entry.
template <typename T>
const T* Entry(const std::vector<T>& v, int i) {
    return (i >= 0 && static_cast<size_t>(i) < v.size()) ? &v[i] : nullptr;
}

// The value of a field of a record. Fields of the packed entity records may
// lie at any address: they are copied out byte for byte.
template <class H, class T>
T FieldOf(const H& e, T H::*field) {
    if constexpr (std::is_trivially_copyable_v<T>) {
        T v;
        std::memcpy(&v, &(e.*field), sizeof v);
        return v;
    } else {
        return e.*field;
    }
}

// f(entry) for an entry that is there; empty otherwise.
template <class T, class F>
JwString Of(const T* entry, F f) {
    return entry != nullptr ? JwString(f(*entry)) : JwString();
}

// What a row of a table grid shows: the entries of the model shown, by grid
// row. Every accessor answers null where the grid shows no entry (nothing
// loaded, a JWS figure, a failed read, a row of another section).
struct TableRows {
    const TJwEntities* ents;
    const TJwwData* jww;

    // A layer group's scale (JWW and JWS), and the rest of it (JWW only).
    const TEntJwwLayerGroup* GroupScale(int row) const { return ents ? Entry(ents->EntLgrp, row) : nullptr; }
    const TEntJwwLayerGroup* Group(int row) const { return jww ? Entry(jww->EntLgrp, row) : nullptr; }
    const TEntJwwLayer* Layer(int row) const { return jww ? Entry(jww->EntLay, row) : nullptr; }
    // Rows 0-9 of the colour grid: the ten pens; rows 10-266 the extended colours.
    const TEntJwwColorNo* Pen(int row) const { return jww && row < 10 ? Entry(jww->EntCol, row) : nullptr; }
    const TEntJwwColorExNo* ExColor(int row) const {
        return jww && row >= 10 ? Entry(jww->EntColS, row - 10) : nullptr;
    }
    // Rows of the line-type grid: 0-7 line types 2-9, 8-12 random lines,
    // 13-16 double-length types, 17-49 the extended types.
    const TEntJwwLineTypeNo* LineType(int row) const {
        if (!jww) return nullptr;
        if (row < 8) return Entry(jww->EntLtp1, row);
        if (row >= 13 && row < 17) return Entry(jww->EntLtp3, row - 13);
        return nullptr;
    }
    const TEntJwwRandomLineNo* RandomLine(int row) const {
        return jww && row >= 8 && row < 13 ? Entry(jww->EntLtp2, row - 8) : nullptr;
    }
    const TEntJwwLineTypeExNo* ExLineType(int row) const {
        return jww && row >= 17 ? Entry(jww->EntLtpS, row - 17) : nullptr;
    }
    const TEntJwwMojiType* MojiType(int row) const { return jww ? Entry(jww->EntMoj, row) : nullptr; }
};

// A column: its header and the cell of a row.
template <class Row>
struct Column {
    JwString header;
    std::function<JwString(const Row&)> cell;
};
template <class Row>
using Columns = std::vector<Column<Row>>;

// A table grid's cell: the table rows and the row number.
struct TableCell {
    const TableRows& t;
    int row;
};

JwString Text(const JwString& s) { return s; }

// The cell of a field of the table entry a row shows (empty where it shows
// none), as show puts it.
template <class E, class T, class Show>
Column<TableCell> EntryField(const char16_t* header, const E* (TableRows::*entry)(int) const, T E::*field, Show show) {
    return {header, [entry, field, show](const TableCell& c) {
                const E* e = (c.t.*entry)(c.row);
                return e != nullptr ? JwString(show(FieldOf(*e, field))) : JwString();
            }};
}

// ---- table grids ----

const char16_t* const kColorNames[10] = {
    u"背景色", u"線色１", u"線色２", u"線色３", u"線色４", u"線色５", u"線色６", u"線色７", u"線色８", u"グレー色",
};
const char16_t* const kLineTypeNames[8] = {
    u"線種２", u"線種３", u"線種４", u"線種５", u"線種６", u"線種７", u"線種８", u"線種９",
};

// A cell of the colour grid, from a pen or an extended colour, which hold
// the same fields.
template <class F>
JwString ColorCell(const TableCell& c, F f) {
    if (c.row < 10) return Of(c.t.Pen(c.row), f);
    return Of(c.t.ExColor(c.row), f);
}

// A cell of the line-type grid from the entry of its row: a line type, a
// random line or an extended type (none: the cell stays empty for it).
struct None {};
template <class L, class R, class X>
JwString LineTypeCell(const TableCell& c, L line, R random, X extended) {
    if constexpr (!std::is_same_v<L, None>)
        if (const auto* e = c.t.LineType(c.row)) return line(*e);
    if constexpr (!std::is_same_v<R, None>)
        if (const auto* e = c.t.RandomLine(c.row)) return random(*e);
    if constexpr (!std::is_same_v<X, None>)
        if (const auto* e = c.t.ExLineType(c.row)) return extended(*e);
    return JwString();
}

JwString LineTypeName(const TableCell& c) {
    if (c.row < 8) return kLineTypeNames[c.row];
    if (c.row < 13) return u"ランダム線" + Int(c.row - 7);
    if (c.row < 17) return u"倍長線種番号" + Int(c.row - 12);
    return Of(c.t.ExLineType(c.row), [](const auto& x) { return x.astrUDLTypeName; });
}

JwString Pitches(const TEntJwwLineTypeExNo& x) {
    JwString s;
    for (double p : x.aadUDLTypePitch) {
        s += Real(p);
        s += u"、";
    }
    return s;
}

const Columns<TableCell> kLayerGroupColumns = {
    {u"Ｎｏ．", [](const TableCell& c) { return Int(c.row); }},
    EntryField(u"状態", &TableRows::Group, &TEntJwwLayerGroup::anGLay, Int),
    EntryField(u"書込レイヤ", &TableRows::Group, &TEntJwwLayerGroup::anWriteLay, Int),
    EntryField(u"縮尺(の分母)", &TableRows::GroupScale, &TEntJwwLayerGroup::adScale, Real),
    EntryField(u"プロテクト指定", &TableRows::Group, &TEntJwwLayerGroup::anGLayProtect, Int),
    EntryField(u"レイヤグループ名", &TableRows::Group, &TEntJwwLayerGroup::aStrGLayName, Text),
};

const Columns<TableCell> kLayerColumns = {
    {u"Ｎｏ．", [](const TableCell& c) { return Int(c.row); }},
    EntryField(u"状態", &TableRows::Layer, &TEntJwwLayer::aanLay, Int),
    EntryField(u"プロテクト指定", &TableRows::Layer, &TEntJwwLayer::aanLayProtect, Int),
    EntryField(u"レイヤ名", &TableRows::Layer, &TEntJwwLayer::aStrLayName, Text),
};

const Columns<TableCell> kColorColumns = {
    {u"色No", [](const TableCell& c) { return Int(c.row < 10 ? c.row : c.row + 90); }},
    {u"線色名",
     [](const TableCell& c) {
         if (c.row < 10) return JwString(kColorNames[c.row]);
         return Of(c.t.ExColor(c.row), [](const auto& x) { return x.astrUDColorName; });
     }},
    {u"画面表示色", [](const TableCell& c) { return ColorCell(c, [](const auto& e) { return Int(e.aPenColor); }); }},
    {u"画面表示線幅", [](const TableCell& c) { return ColorCell(c, [](const auto& e) { return Int(e.anPenWidth); }); }},
    {u"プリンタ出力色",
     [](const TableCell& c) { return ColorCell(c, [](const auto& e) { return Int(e.aPrtPenColor); }); }},
    {u"プリンタ出力線幅",
     [](const TableCell& c) { return ColorCell(c, [](const auto& e) { return Int(e.anPrtPenWidth); }); }},
    {u"プリンタ出力実点半径",
     [](const TableCell& c) { return ColorCell(c, [](const auto& e) { return Real(e.adPrtTenHankei); }); }},
};

const auto kPattern = [](const auto& e) { return Hex8(static_cast<uint32_t>(e.alLType)); };
const auto kDots = [](const auto& e) { return Int(e.anTokushuSenUintDot); };
const auto kPitch = [](const auto& e) { return Int(e.anTokushuSenPich); };
const auto kPrtPitch = [](const auto& e) { return Int(e.anPrtTokushuSenPich); };

const Columns<TableCell> kLineTypeColumns = {
    {u"線種No", [](const TableCell& c) { return Int(c.row < 17 ? c.row + 1 : c.row + 13); }},
    {u"線種名", LineTypeName},
    {u"パターン", [](const TableCell& c) { return LineTypeCell(c, kPattern, kPattern, kPattern); }},
    {u"１ユニットのドット数", [](const TableCell& c) { return LineTypeCell(c, kDots, None{}, kDots); }},
    {u"ピッチ", [](const TableCell& c) { return LineTypeCell(c, kPitch, kPitch, kPitch); }},
    {u"プリンタ出力ピッチ", [](const TableCell& c) { return LineTypeCell(c, kPrtPitch, kPrtPitch, kPrtPitch); }},
    {u"画面表示振幅",
     [](const TableCell& c) {
         return LineTypeCell(
             c, None{}, [](const auto& r) { return Int(r.anRandSenWide); },
             [](const auto& x) { return Int(x.anUDLTypeSegment); });
     }},
    {u"プリンタ出力振幅",
     [](const TableCell& c) {
         return LineTypeCell(
             c, None{}, [](const auto& r) { return Int(r.anPrtRandSenWide); }, Pitches);
     }},
};

const Columns<TableCell> kMojiTypeColumns = {
    {u"文字種番号", [](const TableCell& c) { return Int(c.row + 1); }},
    EntryField(u"文字幅", &TableRows::MojiType, &TEntJwwMojiType::adMojiX, Real),
    EntryField(u"高さ", &TableRows::MojiType, &TEntJwwMojiType::adMojiY, Real),
    EntryField(u"間隔", &TableRows::MojiType, &TEntJwwMojiType::adMojiD, Real),
    EntryField(u"色番号", &TableRows::MojiType, &TEntJwwMojiType::anMojiCol, Int),
};

// ---- entity grids ----

// A column of a record's field, as show puts it: a column of any record
// that holds the field.
template <class Holder, class T, class Show>
struct FieldColumn {
    JwString header;
    T Holder::*field;
    Show show;

    template <class Rec>
    operator Column<Rec>() const {
        return {header, [f = field, s = show](const Rec& e) { return JwString(s(FieldOf<Holder>(e, f))); }};
    }
};
template <class Holder, class T, class Show>
FieldColumn<Holder, T, Show> Field(JwString header, T Holder::*field, Show show) {
    return {std::move(header), field, show};
}

// The two columns of a point, "<name>Ｘ座標" and "<name>Ｙ座標".
template <class Holder>
struct PointColumns {
    const char16_t* name;
    double Holder::*x;
    double Holder::*y;
};
template <class Holder>
PointColumns<Holder> Point(const char16_t* name, double Holder::*x, double Holder::*y) {
    return {name, x, y};
}

// The seven columns of the common attribute. Fields a kind holds but does not
// use have their headers in parentheses.
enum Unused : unsigned {
    kUnusedGroup = 1,
    kUnusedStyle = 2,
    kUnusedColor = 4,
    kUnusedWidth = 8,
};
struct AttrColumns {
    unsigned unused = 0;
};

template <class Rec>
void Append(Columns<Rec>& out, const AttrColumns& a) {
    const auto head = [&a](unsigned bit, const char16_t* name) {
        return (a.unused & bit) ? u"(" + JwString(name) + u")" : JwString(name);
    };
    const auto attr = [&out](JwString header, auto field, auto show) {
        out.push_back(
            {std::move(header), [field, show](const Rec& e) { return JwString(show(FieldOf(e.att, field))); }});
    };
    attr(head(kUnusedGroup, u"曲線属性番号"), &TEntJwwAttr::lGroup, Int);
    attr(head(kUnusedStyle, u"線種番号"), &TEntJwwAttr::nPenStyle, Int);
    attr(head(kUnusedColor, u"線色番号"), &TEntJwwAttr::nPenColor, Int);
    attr(head(kUnusedWidth, u"線幅"), &TEntJwwAttr::nPenWidth, Int);
    attr(u"レイヤ番号", &TEntJwwAttr::nLayer, Int);
    attr(u"レイヤグループ番号", &TEntJwwAttr::nGLayer, Int);
    attr(u"属性フラグ", &TEntJwwAttr::sFlg, Hex8);
}
template <class Rec, class Holder>
void Append(Columns<Rec>& out, const PointColumns<Holder>& p) {
    out.push_back(Field(p.name + JwString(u"Ｘ座標"), p.x, Real));
    out.push_back(Field(p.name + JwString(u"Ｙ座標"), p.y, Real));
}
template <class Rec, class Holder, class T, class Show>
void Append(Columns<Rec>& out, const FieldColumn<Holder, T, Show>& f) {
    out.push_back(f);
}
// The columns of a part of a record (a dimension's line or text) under the
// part's prefix.
template <class Rec, class Part>
struct PartColumns {
    const char16_t* prefix;
    Part Rec::*part;
    const Columns<Part>& columns;
};
template <class Rec, class Part>
void Append(Columns<Rec>& out, const PartColumns<Rec, Part>& p) {
    for (const Column<Part>& c : p.columns)
        out.push_back({p.prefix + c.header, [part = p.part, cell = c.cell](const Rec& e) { return cell(e.*part); }});
}

// The columns of a record, part after part.
template <class Rec, class... Parts>
Columns<Rec> ColumnsOf(const Parts&... parts) {
    Columns<Rec> out;
    (Append(out, parts), ...);
    return out;
}

const Columns<TEntJwwLine> kLineColumns =
    ColumnsOf<TEntJwwLine>(AttrColumns{}, Point(u"始点", &TEntJwwLine::start_x, &TEntJwwLine::start_y),
                           Point(u"終点", &TEntJwwLine::end_x, &TEntJwwLine::end_y));

const Columns<TEntJwwEnko> kEnkoColumns = ColumnsOf<TEntJwwEnko>(
    AttrColumns{}, Point(u"中心", &TEntJwwEnko::start_x, &TEntJwwEnko::start_y),
    Field(u"半径", &TEntJwwEnko::dHankei, Real), Field(u"開始角", &TEntJwwEnko::radKaishiKaku, Real),
    Field(u"円弧角", &TEntJwwEnko::radEnkoKaku, Real), Field(u"傾き角", &TEntJwwEnko::radKatamukiKaku, Real),
    Field(u"扁平率", &TEntJwwEnko::dHenpeiRitsu, Real), Field(u"全円フラグ", &TEntJwwEnko::bZenEnFlg, Int));

const Columns<TEntJwwTen> kTenColumns = ColumnsOf<TEntJwwTen>(
    AttrColumns{kUnusedStyle}, Point(u"", &TEntJwwTen::start_x, &TEntJwwTen::start_y),
    Field(u"仮点フラグ", &TEntJwwTen::bKariten, Int), Field(u"点コード", &TEntJwwTen::nCode, Int),
    Field(u"回転角", &TEntJwwTen::radKaitenKaku, Real), Field(u"倍率", &TEntJwwTen::dBairitsu, Real));

const Columns<TEntJwwMoji> kMojiColumns = ColumnsOf<TEntJwwMoji>(
    AttrColumns{kUnusedStyle}, Point(u"始点", &TEntJwwMoji::start_x, &TEntJwwMoji::start_y),
    Point(u"終点", &TEntJwwMoji::end_x, &TEntJwwMoji::end_y), Field(u"文字種", &TEntJwwMoji::nMojiShu, Int),
    Field(u"文字サイズ横", &TEntJwwMoji::dSizeX, Real), Field(u"文字サイズ縦", &TEntJwwMoji::dSizeY, Real),
    Field(u"文字間隔", &TEntJwwMoji::dKankaku, Real), Field(u"角度", &TEntJwwMoji::degKakudo, Real),
    Field(u"フォント名", &TEntJwwMoji::strFontName, Text), Field(u"文字列", &TEntJwwMoji::str, Text));

const Columns<TEntJwwSunpo> kSunpoColumns =
    ColumnsOf<TEntJwwSunpo>(AttrColumns{kUnusedGroup | kUnusedStyle | kUnusedColor},
                            PartColumns<TEntJwwSunpo, TEntJwwLine>{u"線・", &TEntJwwSunpo::Sen, kLineColumns},
                            PartColumns<TEntJwwSunpo, TEntJwwMoji>{u"字・", &TEntJwwSunpo::Moji, kMojiColumns});

const Columns<TEntJwwSolid> kSolidColumns =
    ColumnsOf<TEntJwwSolid>(AttrColumns{kUnusedStyle}, Point(u"第１点", &TEntJwwSolid::start_x, &TEntJwwSolid::start_y),
                            Point(u"第４点", &TEntJwwSolid::end_x, &TEntJwwSolid::end_y),
                            Point(u"第２点", &TEntJwwSolid::DPoint2_x, &TEntJwwSolid::DPoint2_y),
                            Point(u"第３点", &TEntJwwSolid::DPoint3_x, &TEntJwwSolid::DPoint3_y),
                            Field(u"塗潰し色(任意色時)", &TEntJwwSolid::Color, Hex6));

const Columns<TEntJwwBlock> kBlockColumns = ColumnsOf<TEntJwwBlock>(
    AttrColumns{kUnusedStyle | kUnusedColor | kUnusedWidth},
    Point(u"基準点", &TEntJwwBlock::DPKijunTen_x, &TEntJwwBlock::DPKijunTen_y),
    Field(u"Ｘ方向の倍率", &TEntJwwBlock::dBairitsuX, Real), Field(u"Ｙ方向の倍率", &TEntJwwBlock::dBairitsuY, Real),
    Field(u"回転角", &TEntJwwBlock::radKaitenKaku, Real), Field(u"通し番号", &TEntJwwBlock::nNumber, Int));

// An entity grid: the row number, then the columns of the records in
// Array. A cell is asked for a row that names a record the model holds.
template <auto Array, const auto& Columns>
struct EntityGrid {
    static std::vector<JwString> Headers() {
        std::vector<JwString> h = {u"No."};
        for (const auto& c : Columns) h.push_back(c.header);
        return h;
    }
    static JwString Cell(const TJwEntities& m, int row, int column) {
        if (column == 0) return Int(row + 1);
        return Columns[static_cast<size_t>(column - 1)].cell((m.*Array)[static_cast<size_t>(row)]);
    }
};

// ---- the grids ----

struct GridInfo {
    const char16_t* caption;
    const char* name;
    const Columns<TableCell>* table;      // a table grid's columns, or
    std::vector<JwString> entityHeaders;  // an entity grid's headers and cells
    JwString (*entityCell)(const TJwEntities&, int row, int column);

    int ColumnCount() const { return static_cast<int>(table ? table->size() : entityHeaders.size()); }
    const JwString& Header(int column) const { return table ? (*table)[column].header : entityHeaders[column]; }
};

template <auto Array, const auto& Columns>
GridInfo EntityGridInfo(const char16_t* caption, const char* name) {
    using Grid = EntityGrid<Array, Columns>;
    return {caption, name, nullptr, Grid::Headers(), &Grid::Cell};
}

const GridInfo kGrids[kGridCount] = {
    {u"レイヤＧ", "StringGrid1", &kLayerGroupColumns, {}, nullptr},
    {u"レイヤ", "StringGrid2", &kLayerColumns, {}, nullptr},
    {u"線色", "StringGrid3", &kColorColumns, {}, nullptr},
    {u"線種", "StringGrid4", &kLineTypeColumns, {}, nullptr},
    {u"文字種", "StringGrid5", &kMojiTypeColumns, {}, nullptr},
    EntityGridInfo<&TJwEntities::EntLine, kLineColumns>(u"線分", "StringGrid_Line"),
    EntityGridInfo<&TJwEntities::EntEnko, kEnkoColumns>(u"円弧", "StringGrid_Enko"),
    EntityGridInfo<&TJwEntities::EntTen, kTenColumns>(u"点", "StringGrid_Ten"),
    EntityGridInfo<&TJwEntities::EntMoji, kMojiColumns>(u"文字", "StringGrid_Moji"),
    EntityGridInfo<&TJwEntities::EntSunpo, kSunpoColumns>(u"寸法", "StringGrid_Sunpo"),
    EntityGridInfo<&TJwEntities::EntSolid, kSolidColumns>(u"ソリッド", "StringGrid_Solid"),
    EntityGridInfo<&TJwEntities::EntBlock, kBlockColumns>(u"ブロック", "StringGrid_Block"),
};

// Fixed row counts of the table grids.
constexpr int kLayerGroupRows = 16;
constexpr int kLayerRows = 256;
constexpr int kColorRows = 267;    // 10 pens, then 257 extended colours
constexpr int kLineTypeRows = 50;  // 8 types, 5 random, 4 double-length, 33 extended
constexpr int kMojiTypeRows = 10;

bool IsEntityGrid(int grid) { return grid >= kGridLine && grid < kGridCount; }

}  // namespace

void JwTableSource::Clear() {
    ents_ = nullptr;
    jww_ = nullptr;
}

void JwTableSource::SetJww(const TJwwData* jw) {
    ents_ = jw;
    jww_ = jw;
}

void JwTableSource::SetJws(const TJwsData* jws) {
    ents_ = jws;
    jww_ = nullptr;
}

JwString JwTableSource::Caption(int grid) {
    return (grid >= 0 && grid < kGridCount) ? JwString(kGrids[grid].caption) : JwString();
}

const char* JwTableSource::GridName(int grid) { return (grid >= 0 && grid < kGridCount) ? kGrids[grid].name : ""; }

int JwTableSource::ColumnCount(int grid) { return (grid >= 0 && grid < kGridCount) ? kGrids[grid].ColumnCount() : 0; }

JwString JwTableSource::ColumnHeader(int grid, int column) {
    if (column < 0 || column >= ColumnCount(grid)) return JwString();
    return kGrids[grid].Header(column);
}

int32_t JwTableSource::EntityCount(int grid) const {
    if (ents_ == nullptr) return 0;
    const TJwEntities& m = *ents_;
    // The stated count, bounded by the array really there.
    size_t n = 0;
    switch (grid) {
        case kGridLine: n = HeldCount(m.EntLine, m.EntLineN); break;
        case kGridEnko: n = HeldCount(m.EntEnko, m.EntEnkoN); break;
        case kGridTen: n = HeldCount(m.EntTen, m.EntTenN); break;
        case kGridMoji: n = HeldCount(m.EntMoji, m.EntMojiN); break;
        case kGridSunpo: n = HeldCount(m.EntSunpo, m.EntSunpoN); break;
        case kGridSolid: n = HeldCount(m.EntSolid, m.EntSolidN); break;
        case kGridBlock: n = HeldCount(m.EntBlock, m.EntBlockN); break;
        default: break;
    }
    return static_cast<int32_t>(n);
}

JwString JwTableSource::BlockDefinitionName(int row) const {
    if (ents_ == nullptr || row < 0 || row >= EntityCount(kGridBlock)) return JwString();
    const uint32_t number = ents_->EntBlock[static_cast<size_t>(row)].nNumber;
    const size_t defs = HeldCount(ents_->EntBlockDef, ents_->EntBlockDefN);
    for (size_t i = 0; i < defs; ++i)
        if (ents_->EntBlockDef[i].nNumber == number) return ents_->EntBlockDef[i].strName;
    return JwString();
}

int JwTableSource::RowCount(int grid) const {
    switch (grid) {
        case kGridLayerGroup: return kLayerGroupRows;
        case kGridLayer: return kLayerRows;
        case kGridColor: return kColorRows;
        case kGridLineType: return kLineTypeRows;
        case kGridMojiType: return kMojiTypeRows;
        default: break;
    }
    if (!IsEntityGrid(grid)) return 0;
    return std::max<int32_t>(1, EntityCount(grid));
}

JwString JwTableSource::Cell(int grid, int row, int column) const {
    if (row < 0 || column < 0 || column >= ColumnCount(grid)) return JwString();
    const GridInfo& g = kGrids[grid];
    if (IsEntityGrid(grid)) {
        // An entity grid shows entities only when the model holds at least
        // one of its kind; otherwise its single row stays empty.
        if (row >= EntityCount(grid)) return JwString();
        return g.entityCell(*ents_, row, column);
    }
    if (row >= RowCount(grid)) return JwString();
    const TableRows rows{ents_, jww_};
    return (*g.table)[static_cast<size_t>(column)].cell(TableCell{rows, row});
}

}  // namespace jw

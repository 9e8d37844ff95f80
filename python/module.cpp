// zumenscope._core: the drawing model for Python. One Drawing holds the
// models of one file read (or of a drawing built in memory) with the
// text-variable context its read left; every file it writes is written by
// the same operations, with the same settings, as zumenscope-cli's commands
// (src/cli/cmd_info.cpp, cmd_convert.cpp, cmd_dxf.cpp, cmd_render.cpp), so
// the bytes are the same for the same options. The Python package around it
// (python/zumenscope/__init__.py) gives the documented API.
//
// Threads: every call that reads, writes or draws releases the GIL; one
// Drawing serves one call at a time (its own lock), different drawings run
// in parallel. The program-wide values are set once when the module loads.
#include <pybind11/numpy.h>
#include <pybind11/pybind11.h>
#include <pybind11/stl.h>
#include <pybind11/stl/filesystem.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <memory>
#include <mutex>
#include <optional>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "attributes/gra_attribute.h"
#include "cli_support.h"
#include "dxf/dxf_model.h"
#include "dxf/export_settings.h"
#include "files/open_file.h"
#include "jww/save_losses.h"
#include "jww/versions.h"
#include "model/file_formats.h"
#include "model/jw_data.h"
#include "render_drawing.h"
#include "report/file_report.h"
#include "report/layout_summary.h"
#include "support/program_values.h"
#include "support/text_encoding.h"
#include "viewer/table_views.h"

namespace py = pybind11;
namespace fs = std::filesystem;

namespace jw::python {

namespace {

// A write that failed: zumenscope.WriteError.
struct WriteFailure : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// The text-variable context a read leaves on its thread (JwFileName ...),
// kept with the drawing and put back on whichever thread exports or draws it.
struct TextContext {
    // Copies of the six text-variable globals as a read left them. prtScale starts at 1.0, and New
    // overwrites it with the new header's print scale.
    JwString fileName, drawTime, memo, memo1, memo2;
    double prtScale = 1.0;

    // Snapshots the globals by aggregate initialisation, so the brace order must follow the field
    // order above. Reordering either one would quietly put the memo into the file name and so on.
    static TextContext Current() { return {JwFileName, JwDrawTime, JwMemo, JwMemo1, JwMemo2, JwPrtScale}; }
    // Writes the snapshot back into the globals. ForExport calls it under the drawing's lock just
    // before an export or picture, so text variables expand with this drawing's values even if
    // another drawing was read since, on this thread or another.
    void Restore() const {
        JwFileName = fileName;
        JwDrawTime = drawTime;
        JwMemo = memo;
        JwMemo1 = memo1;
        JwMemo2 = memo2;
        JwPrtScale = prtScale;
    }
};

// Gives the text of the kind property. Unsupported, and any value outside the switch, falls
// through to the empty string, which Python sees as ''.
const char* KindName(JwFileKind k) {
    switch (k) {
        case JwFileKind::Jww: return "jww";
        case JwFileKind::Jws: return "jws";
        case JwFileKind::Jwc: return "jwc";
        case JwFileKind::Jwk: return "jwk";
        case JwFileKind::Unsupported: break;
    }
    return "";
}

// ---- entity rows of the arrays ----

// The attribute every row carries; block is the number of the block
// definition the entity belongs to, -1 for the drawing's own entities.
#define ZS_ATTR_FIELDS int32_t pen, line_type, width, group, layer, curve, flag, block
// Each row struct is the memory layout of a numpy record. Every member must also be listed in its
// PYBIND11_NUMPY_DTYPE call in the module init, in the same order, or the dtype and the struct
// disagree.
struct LineRow {
    double x1, y1, x2, y2;
    ZS_ATTR_FIELDS;
};
// full holds bZenEnFlg cast to int32_t, so the record carries no bool field.
struct ArcRow {
    double cx, cy, radius, start, sweep, tilt, flatness;
    int32_t full;
    ZS_ATTR_FIELDS;
};
// temporary and code are stored as int32_t casts of bKariten and nCode.
struct PointRow {
    double x, y;
    int32_t temporary, code;
    double angle, scale;
    ZS_ATTR_FIELDS;
};
// color is unsigned, copied unchanged from the record's Color.
struct SolidRow {
    double x1, y1, x2, y2, x3, y3, x4, y4;
    uint32_t color;
    ZS_ATTR_FIELDS;
};
// kind is nMojiShu as int32_t. The string and font name are not in the row: texts returns them as
// parallel Python lists.
struct TextRow {
    double x1, y1, x2, y2;
    int32_t kind;
    double size_x, size_y, spacing, angle;
    ZS_ATTR_FIELDS;
};
// Line endpoints come from Sen and the text position from Moji's start point; the dimension's
// string travels in a separate list.
struct DimensionRow {
    double x1, y1, x2, y2, text_x, text_y;
    int32_t sxf;
    ZS_ATTR_FIELDS;
};
// number is copied from the insert's nNumber unchanged.
struct InsertRow {
    double x, y, scale_x, scale_y, angle;
    uint32_t number;
    ZS_ATTR_FIELDS;
};
#undef ZS_ATTR_FIELDS

// Copies the shared attribute into a row. Note the mapping: group takes nGLayer, layer takes
// nLayer, and curve takes lGroup cast to int32_t. block comes from the caller, not from the
// record.
template <class Row>
void SetAttr(Row& r, const TEntJwwAttr& a, int32_t block) {
    r.pen = a.nPenColor;
    r.line_type = a.nPenStyle;
    r.width = a.nPenWidth;
    r.group = a.nGLayer;
    r.layer = a.nLayer;
    r.curve = static_cast<int32_t>(a.lGroup);
    r.flag = a.sFlg;
    r.block = block;
}

// One Fill overload per record type. Rows picks the overload by the vector's element type, so a
// new row kind needs both a Row struct and a Fill for its record.
void Fill(LineRow& r, const TEntJwwLine& e) { r.x1 = e.start_x, r.y1 = e.start_y, r.x2 = e.end_x, r.y2 = e.end_y; }
// cx and cy come from the record's start point; the angles are copied as stored, with no unit
// conversion.
void Fill(ArcRow& r, const TEntJwwEnko& e) {
    r.cx = e.start_x, r.cy = e.start_y, r.radius = e.dHankei, r.start = e.radKaishiKaku, r.sweep = e.radEnkoKaku;
    r.tilt = e.radKatamukiKaku, r.flatness = e.dHenpeiRitsu, r.full = static_cast<int32_t>(e.bZenEnFlg);
}
// Copies the point's position, its flags and its rotation and scale fields.
void Fill(PointRow& r, const TEntJwwTen& e) {
    r.x = e.start_x, r.y = e.start_y, r.temporary = static_cast<int32_t>(e.bKariten);
    r.code = static_cast<int32_t>(e.nCode), r.angle = e.radKaitenKaku, r.scale = e.dBairitsu;
}
// The four corners are start, DPoint2, DPoint3 and end, in that order.
void Fill(SolidRow& r, const TEntJwwSolid& e) {
    r.x1 = e.start_x, r.y1 = e.start_y, r.x2 = e.DPoint2_x, r.y2 = e.DPoint2_y;
    r.x3 = e.DPoint3_x, r.y3 = e.DPoint3_y, r.x4 = e.end_x, r.y4 = e.end_y, r.color = e.Color;
}
// angle takes degKakudo as stored.
void Fill(TextRow& r, const TEntJwwMoji& e) {
    r.x1 = e.start_x, r.y1 = e.start_y, r.x2 = e.end_x, r.y2 = e.end_y, r.kind = static_cast<int32_t>(e.nMojiShu);
    r.size_x = e.dSizeX, r.size_y = e.dSizeY, r.spacing = e.dKankaku, r.angle = e.degKakudo;
}
// sxf takes bSxfMode through the int32_t field.
void Fill(DimensionRow& r, const TEntJwwSunpo& e) {
    r.x1 = e.Sen.start_x, r.y1 = e.Sen.start_y, r.x2 = e.Sen.end_x, r.y2 = e.Sen.end_y;
    r.text_x = e.Moji.start_x, r.text_y = e.Moji.start_y, r.sxf = e.bSxfMode;
}
// The insertion point is DPKijunTen, with separate x and y factors in scale_x and scale_y.
void Fill(InsertRow& r, const TEntJwwBlock& e) {
    r.x = e.DPKijunTen_x, r.y = e.DPKijunTen_y, r.scale_x = e.dBairitsuX, r.scale_y = e.dBairitsuY;
    r.angle = e.radKaitenKaku, r.number = e.nNumber;
}

// The entities of a kind: the drawing's own (count n of v), then those of
// each block definition (member picks the definition's array and count).
template <class Row, class Rec, class Member>
py::array_t<Row> Rows(const TJwEntities& m, const std::vector<Rec>& v, int32_t n, Member member) {
    // Clamps a stored count to the vector's real size, so a count that is too large or negative
    // never reads outside it. For example, n=5 with 3 elements gives 3, and n=-1 gives 0.
    auto count = [](const auto& vec, int32_t c) { return static_cast<size_t>(std::clamp<int64_t>(c, 0, vec.size())); };
    // The first pass only sums counts, so the numpy array can be allocated once at its exact size.
    size_t total = count(v, n);
    // Walks definitions up to the smaller of EntBlockDefN and the vector's size. The second pass
    // below uses the same bound, which it must: any other bound would leave rows unwritten or
    // write past the array.
    for (int32_t d = 0; d < m.EntBlockDefN && d < static_cast<int32_t>(m.EntBlockDef.size()); ++d) {
        const auto [dv, dn] = member(m.EntBlockDef[static_cast<size_t>(d)]);
        total += count(*dv, dn);
    }
    // The array's memory is not initialised here. Every slot is written by add, because add uses
    // the same clamped counts that produced total.
    py::array_t<Row> out(static_cast<py::ssize_t>(total));
    // row is a running cursor shared by every add call. Rows therefore come out in the order add
    // is called.
    Row* row = out.mutable_data();
    // Each row is value-initialised first, so any field or padding not set by Fill or SetAttr is
    // zero rather than leftover memory.
    auto add = [&](const std::vector<Rec>& vec, int32_t c, int32_t block) {
        for (size_t i = 0; i < count(vec, c); ++i, ++row) {
            *row = Row{};
            Fill(*row, vec[i]);
            SetAttr(*row, vec[i].att, block);
        }
    };
    // The drawing's own entities come first with block -1, then each definition's entities in
    // definition order.
    add(v, n, -1);
    // Rows carry the definition's nNumber, not its index in EntBlockDef. A definition at index 0
    // with nNumber 7 yields rows whose block is 7.
    for (int32_t d = 0; d < m.EntBlockDefN && d < static_cast<int32_t>(m.EntBlockDef.size()); ++d) {
        const TEntJwwBlockDef& def = m.EntBlockDef[static_cast<size_t>(d)];
        const auto [dv, dn] = member(def);
        add(*dv, dn, static_cast<int32_t>(def.nNumber));
    }
    return out;
}

// ---- one drawing ----

struct DxfRequest {
    // The DXF release defaults to 2007. to_dxf always sets it from ReleaseOf.
    int32_t release = kDxf2007;
    // When set, scaleGroup and paper are passed through to DxfSettingsFor; absent values are left
    // to it.
    std::optional<int32_t> scaleGroup;
    std::optional<std::pair<double, double>> paper;
    TDxfExportSettings chosen;  // the choices that do not depend on a drawing
};

// Owns one file's models, the read result, the private image folder and the text context. mutex_
// serialises every member call that touches the models.
class Drawing {
public:
    // Reads path (its kind by its extension) as the commands read it: a
    // drawing's bound images extracted into a private folder of its own.
    static std::unique_ptr<Drawing> Open(const std::string& path, std::string name) {
        // Open always returns a Drawing, even when it fails. A failure is reported through
        // read_.error and opened_, not by throwing.
        auto d = std::make_unique<Drawing>();
        d->name_ = std::move(name);
        // The kind is decided by the extension alone, before any byte is read.
        d->kind_ = FileKindOf(cli::PathText(path));
        // An unsupported extension leaves opened_ false, so failure() gives only the error and
        // info reports a null format.
        if (d->kind_ == JwFileKind::Unsupported) {
            d->read_.error = kUnsupportedFileType;
            return d;
        }
        // A path problem found before reading also leaves the drawing unopened.
        if (auto problem = cli::FileProblem(path)) {
            d->read_.error = *problem;
            return d;
        }
        // A failed size query is ignored: size_ stays empty and info_json then omits "size".
        std::error_code ec;
        const auto size = fs::file_size(fs::path(path), ec);
        if (!ec) d->size_ = size;
        // Bound-image extraction is switched on, and pointed at this drawing's own temporary
        // folder, before the read so the reader can extract as it goes.
        TJwwData& dwg = d->models_.Jww();
        dwg.BindImageExp = true;
        dwg.BindImageExr = true;
        dwg.BindImageFolderMake = d->images_->ImageFolderMaker();
        // ReadJwFile may fill the models partly even when it fails. opened_ is set regardless, so
        // a partial model can be inspected but CheckComplete refuses to write it.
        d->read_ = ReadJwFile(d->kind_, cli::PathText(path), d->models_);
        d->opened_ = true;
        // Captured right after the read, on the same thread, because the read leaves its text
        // variables in the thread's globals.
        d->context_ = TextContext::Current();
        // A file read from memory goes by the name it was given.
        if (!d->name_.empty()) d->context_.fileName = cli::PathText(d->name_);
        // open is bound with the GIL released, so nothing on this path may touch Python objects.
        return d;
    }

    // A new drawing with the defaults of a new drawing in the window.
    static std::unique_ptr<Drawing> New() {
        // A new drawing starts as a JWW with the default data, a complete read and the image
        // folder hook set.
        auto d = std::make_unique<Drawing>();
        d->kind_ = JwFileKind::Jww;
        TJwwData& dwg = d->models_.Jww();
        dwg.DataDefaultSet();
        dwg.BindImageFolderMake = d->images_->ImageFolderMaker();
        d->read_.kind = JwFileKind::Jww;
        d->read_.ok = true;
        d->opened_ = true;
        // Only the draw time and print scale are set; the file name and memos stay empty.
        d->context_.drawTime = u"0 : 00";
        // Taken from the header DataDefaultSet just filled.
        d->context_.prtScale = dwg.Enthd.dPrtBairitsu;
        return d;
    }

    // images_ is declared before models_, so the folder exists before the models and is destroyed
    // after them.
    Drawing() : images_(std::make_unique<cli::PrivateTempFolder>()) {}
    // The body runs before the members are destroyed. It removes the extracted image files while
    // the folder that holds them still exists.
    ~Drawing() {
        if (models_.JWW1) {
            models_.JWW1->BindImageDeleteGzFile();
            models_.JWW1->BindImageDeleteNonGzFile();
        }
    }

    bool opened() const { return opened_; }
    bool ok() const { return read_.ok; }
    const std::string& error() const { return read_.error; }
    const std::string& detail() const { return read_.detail; }
    // An unopened drawing never ran the reader, so only the error is reported. An opened one gets
    // ReadFailureText's message together with its detail.
    std::string failure() const { return opened_ ? ReadFailureText(read_) : read_.error; }
    const std::vector<std::string>& imageErrors() const { return read_.imageErrors; }
    std::string kind() const { return KindName(kind_); }

    // The object `info --json` prints for the file, as JSON text.
    std::string InfoJson() {
        // info_json is bound with the GIL released, so this only waits for the drawing's lock.
        const std::lock_guard lock(mutex_);
        nlohmann::ordered_json j;
        j["file"] = name_;
        j["ok"] = read_.ok;
        // A complete read gives null for "error", and an empty detail gives null rather than "".
        j["error"] = read_.ok ? nlohmann::ordered_json() : nlohmann::ordered_json(read_.error);
        j["detail"] = read_.detail.empty() ? nlohmann::ordered_json() : nlohmann::ordered_json(read_.detail);
        if (opened_) {
            // A copy with kind_ filled in is handed to FileSummaryJson, so read_ itself is left
            // untouched.
            TJwFileRead read = read_;
            read.kind = kind_;
            const nlohmann::ordered_json summary = FileSummaryJson(read, models_);
            // Summary keys are merged in order; a key already present keeps its position but takes
            // the summary's value.
            for (const auto& [key, value] : summary.items()) j[key] = value;
            std::optional<LayoutSummary> layout;
            // Only JWW and JWS models have a layout summary; other kinds add no layout keys.
            if (kind_ == JwFileKind::Jww) layout = SummarizeLayout(*models_.JWW1);
            if (kind_ == JwFileKind::Jws) layout = SummarizeLayout(*models_.JWS);
            if (layout) {
                const nlohmann::ordered_json more = LayoutToJson(*layout);
                for (const auto& [key, value] : more.items()) j[key] = value;
            }
            if (size_) j["size"] = *size_;
        } else {
            // An unopened file gets "format": null in place of every summary key.
            j["format"] = nullptr;
        }
        // The dump is compact, and invalid UTF-8 in any string is replaced instead of throwing.
        return j.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
    }

    // Writes the drawing or figure as convert writes it; answers the
    // warnings convert prints (without "warning: ").
    std::vector<std::string> Save(const std::string& path, const std::optional<std::string>& version,
                                  const std::optional<std::string>& encoding, bool purgeUnusedBlocks) {
        py::gil_scoped_release release;  // before the drawing, as in ToDxf
        const std::lock_guard lock(mutex_);
        // Refuses unopened and partial reads before any argument check, so such a drawing fails
        // with a WriteError even for bad options.
        CheckComplete();
        // JWC can be read but has no writer.
        if (kind_ == JwFileKind::Jwc) throw WriteFailure("a legacy JWC drawing can be shown (info) but not written");
        // Only kinds with format versions accept version or encoding; giving either for JWK is an
        // error.
        if (!KindHasVersions(kind_) && (version || encoding))
            throw std::invalid_argument("version and encoding apply to JWW and JWS files only");
        // The output extension must name the drawing's own kind. A .jws figure written to out.jww
        // is refused.
        if (FileKindOf(cli::PathText(path)) != kind_)
            throw std::invalid_argument("the output must have the extension " + ToUtf8(KindExtension(kind_)));
        // ver 0 means keep the model's version (see WriteModel). The text is matched against every
        // known version.
        int32_t ver = 0;
        if (version) {
            for (const JwFormatVersion& v : kJwFormatVersions)
                if (*version == v.text) ver = v.ver;
            // An unknown version text leaves ver at 0, which is how it is detected.
            if (ver == 0) throw std::invalid_argument("no such format version: " + *version);
        }
        if (encoding && *encoding != "sjis" && *encoding != "utf16")
            throw std::invalid_argument("encoding must be 'sjis' or 'utf16'");
        // JWW and JWS share WriteModel; anything else that got past the checks above is JWK.
        if (kind_ == JwFileKind::Jww) return WriteModel(*models_.JWW1, path, ver, encoding, purgeUnusedBlocks);
        if (kind_ == JwFileKind::Jws) return WriteModel(*models_.JWS, path, ver, encoding, purgeUnusedBlocks);
        // JWK is written without version, encoding or loss warnings, so a successful write returns
        // no warnings.
        if (!models_.JWK->FileOut(cli::PathText(path)))
            throw WriteFailure("write failed: " + (models_.JWK->LastError.empty() ? "error" : models_.JWK->LastError));
        return {};
    }

    // Exports the drawing as dxf exports it; answers the warnings it prints
    // (without "warning: ").
    std::vector<std::string> ToDxf(const std::string& path, const DxfRequest& o) {
        // The interpreter first, then the drawing: a thread never waits for
        // the drawing while it holds the interpreter (another thread may hold
        // the drawing and want the interpreter back).
        py::gil_scoped_release release;
        const std::lock_guard lock(mutex_);
        TJwwData& dwg = ForExport("exported");
        // The caller's choices are combined with the ones DxfSettingsFor derives from this
        // drawing, the paper and the scale group.
        const TDxfExportSettings s = DxfSettingsFor(dwg, o.chosen, o.paper, o.scaleGroup);
        const bool ok = DxfExport(dwg, cli::PathText(path), o.release, s);
        if (!ok) throw WriteFailure("write failed: " + dwg.LastError);
        // The warnings come from the model the export just filled.
        return dwg.DxfWarnings;
    }

    // Draws the drawing as render draws it.
    std::vector<std::string> Render(const std::string& path, const TJwPictureRequest& request, cli::RenderPage page) {
        // The interpreter first, then the drawing: a thread never waits for
        // the drawing while it holds the interpreter (another thread may hold
        // the drawing and want the interpreter back).
        py::gil_scoped_release release;
        const std::lock_guard lock(mutex_);
        TJwwData& dwg = ForExport("rendered");
        std::string error;
        std::vector<std::string> warnings;
        // A JWS is drawn from the JWW model ForExport filled; the flag tells RenderDrawing which
        // kind it was.
        if (!cli::RenderDrawing(dwg, kind_ == JwFileKind::Jws, request, page, fs::path(path), error, warnings))
            throw WriteFailure("write failed: " + error);
        // Strips the 9-character "warning: " prefix only where the text starts with it; any other
        // text is kept whole.
        for (std::string& w : warnings)
            if (w.rfind("warning: ", 0) == 0) w.erase(0, 9);
        return warnings;
    }

    // The model construction operations appends go to.
    TJwEntities& Model() {
        // JWW returns the model without checking it; a JWS needs its model present. Every other
        // kind throws.
        if (kind_ == JwFileKind::Jww) return *models_.JWW1;
        if (kind_ == JwFileKind::Jws && models_.JWS) return *models_.JWS;
        throw std::invalid_argument("only a drawing (JWW) or figure (JWS) can be added to");
    }
    // Runs an append between AddEntPre and AddEntPost.
    template <class F>
    void Append(const char* what, F&& add) {
        // Construction calls come with the GIL held and then take the drawing's lock.
        const std::lock_guard lock(mutex_);
        if (!opened_) throw std::invalid_argument("nothing was read");
        TJwEntities& m = Model();
        // add is skipped if AddEntPre fails. AddEntPost is called first in its expression so it
        // always runs once AddEntPre has run, even when add failed.
        bool ok = m.AddEntPre();
        ok = ok && add(m);
        ok = m.AddEntPost() && ok;
        // Any failed step becomes a ValueError naming what; no partial-success result is returned.
        if (!ok) throw std::invalid_argument(std::string("could not add the ") + what);
    }

    // A cell of the window's tables for this drawing or figure (grid in
    // page order: 0 layer groups ... 5 lines ... 11 block inserts), and the
    // header of a column.
    std::pair<std::string, std::string> TableCell(int grid, int row, int column) {
        // For kinds other than JWW and JWS the source is left unset. The header still comes from
        // the static ColumnHeader, which does not depend on the drawing.
        const std::lock_guard lock(mutex_);
        JwTableSource src;
        if (kind_ == JwFileKind::Jww && models_.JWW1) src.SetJww(models_.JWW1.get());
        if (kind_ == JwFileKind::Jws && models_.JWS) src.SetJws(models_.JWS.get());
        return {ToUtf8(JwTableSource::ColumnHeader(grid, column)), ToUtf8(src.Cell(grid, row, column))};
    }

    // Gives null for JWC, JWK and unread files; the array methods then return empty arrays.
    const TJwEntities* Entities() const {
        if (kind_ == JwFileKind::Jww && models_.JWW1) return models_.JWW1.get();
        if (kind_ == JwFileKind::Jws && models_.JWS) return models_.JWS.get();
        return nullptr;
    }

    // Public so the binding lambdas can lock it. It is not recursive, so a lambda that holds it
    // must only call members that do not lock, such as Entities and Model.
    std::mutex mutex_;

private:
    // As the commands: what an incomplete read left is shown, never written.
    void CheckComplete() const {
        // Used by every write: a drawing that was not read, or read only in part, is never
        // written.
        if (!opened_) throw WriteFailure("nothing was read: " + read_.error);
        if (!read_.ok) throw WriteFailure("read failed: " + ReadFailureText(read_) + "; nothing written");
    }

    template <class Model>
    std::vector<std::string> WriteModel(Model& m, const std::string& out, int32_t ver,
                                        const std::optional<std::string>& encoding, bool purge) {
        // With no version requested, the header's jwVer is used; set_header's version lands here.
        if (ver == 0) ver = m.Enthd.jwVer;
        // Without an explicit encoding, the model's own MojiEncode decides. "utf16" selects UTF-16
        // and "sjis" does not.
        const bool utf16 = !encoding ? m.MojiEncode : *encoding == "utf16";
        // Images that failed to extract block only versions that carry bound images; older
        // versions are written without them.
        if (!read_.imageErrors.empty() && ver >= kVerBoundImages)
            throw WriteFailure("nothing written: bound images could not be extracted: " + read_.imageErrors.front());
        // The purge flag is stored on the model and stays set for later writes.
        m.PurgeUnusedBlocks = purge;
        // Losses are computed before the write, for the version and encoding actually chosen. They
        // are reported only if the write then succeeds.
        const std::vector<JwSaveLoss> losses = SaveLosses(m, ver, utf16);
        // 0 clears any UTF-16 option left by an earlier save of this drawing.
        m.SetFileOutOption(utf16 ? kFileOutOptUtf16 : 0);
        if (!m.FileOut(cli::PathText(out), ver))
            throw WriteFailure("write failed: " + (m.LastError.empty() ? std::string("error") : m.LastError));
        // Each loss becomes one warning line, in SaveLosses' order.
        std::vector<std::string> warnings;
        for (const JwSaveLoss& loss : losses) warnings.push_back(SaveLossText(loss));
        return warnings;
    }

    // The drawing an export or picture is made of (a figure made a drawing),
    // with its text-variable context on this thread.
    TJwwData& ForExport(const char* what) {
        // Same completeness rule as Save, then kind and image checks, each as a WriteError.
        CheckComplete();
        if (kind_ != JwFileKind::Jww && kind_ != JwFileKind::Jws)
            throw WriteFailure(std::string("a legacy JWC/JWK file cannot be ") + what + " (only .jww and .jws)");
        // Unlike WriteModel, any image error blocks exports and pictures whatever the version.
        if (!read_.imageErrors.empty()) throw WriteFailure(read_.imageErrors.front());
        // Done under the drawing's lock, so another call on this drawing cannot change the globals
        // between here and the export.
        context_.Restore();
        TJwwData& dwg = models_.Jww();
        // A figure is rebuilt into the JWW model on every export or picture, and the image folder
        // hook is set again on that model.
        if (kind_ == JwFileKind::Jws) {
            JwsAsDrawing(*models_.JWS, dwg);
            dwg.BindImageFolderMake = images_->ImageFolderMaker();
        }
        return dwg;
    }

    // Owns the private folder that holds extracted bound images for this drawing's lifetime.
    std::unique_ptr<cli::PrivateTempFolder> images_;
    // Holds the models of every kind; kind_ says which one is meaningful.
    TJwFileModels models_;
    TJwFileRead read_;
    JwFileKind kind_ = JwFileKind::Unsupported;
    bool opened_ = false;
    std::string name_;
    // Set only when Open could read the file's size.
    std::optional<uintmax_t> size_;
    TextContext context_;
};

// Display attributes of the DXF export, set up once as dxf sets them.
TgraAttribute& ExportAttributes() {
    // One function-local instance shared by the whole program. The module init sets it up and
    // installs it as JwGraAttr before any export.
    static TgraAttribute attr;
    return attr;
}

// Case-insensitive. "R2000", "AC1015" and "2000" all give kDxf2000; anything else raises
// ValueError.
int32_t ReleaseOf(const std::string& r) {
    std::string t;
    // The cast to unsigned char keeps std::tolower defined for bytes above 127.
    for (char c : r) t += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (t == "r12" || t == "ac1009" || t == "12") return kDxfR12;
    if (t == "2000" || t == "r2000" || t == "ac1015") return kDxf2000;
    if (t == "2007" || t == "r2007" || t == "ac1021") return kDxf2007;
    throw std::invalid_argument(r + " is not a DXF release: give r12, 2000 or 2007");
}

// Written as a negated in-range test so NaN, which fails every comparison, is rejected too.
// Integer arguments arrive as doubles, so the message shows e.g. "3.000000".
void CheckRange(const char* name, double v, double lo, double hi) {
    if (!(v >= lo && v <= hi))
        throw std::invalid_argument(std::string(name) + ": " + std::to_string(v) + " is out of range");
}

// Python strings arrive as UTF-8 and are stored as JwString.
JwString Text(const std::string& s) { return FromUtf8(s); }

}  // namespace

}  // namespace jw::python

using namespace jw;
using namespace jw::python;

// Runs once at import with the GIL held, so the program-wide setup below happens before any
// Drawing exists.
PYBIND11_MODULE(_core, m) {
    m.doc() = "The C++ core of zumenscope (use the package zumenscope, not this module).";
    // Program-wide command setup, the same as the commands do on start.
    cli::JwCommandStart();
    // Sets up the shared attributes once and points the global at them; every DXF export in the
    // process uses this instance.
    JwGraAttrSetup(ExportAttributes());
    JwGraAttr = &ExportAttributes();

    // Each call registers the row struct as a numpy structured dtype, with fields in the listed
    // order; every struct member must appear.
    PYBIND11_NUMPY_DTYPE(LineRow, x1, y1, x2, y2, pen, line_type, width, group, layer, curve, flag, block);
    PYBIND11_NUMPY_DTYPE(ArcRow, cx, cy, radius, start, sweep, tilt, flatness, full, pen, line_type, width, group,
                         layer, curve, flag, block);
    PYBIND11_NUMPY_DTYPE(PointRow, x, y, temporary, code, angle, scale, pen, line_type, width, group, layer, curve,
                         flag, block);
    PYBIND11_NUMPY_DTYPE(SolidRow, x1, y1, x2, y2, x3, y3, x4, y4, color, pen, line_type, width, group, layer, curve,
                         flag, block);
    PYBIND11_NUMPY_DTYPE(TextRow, x1, y1, x2, y2, kind, size_x, size_y, spacing, angle, pen, line_type, width, group,
                         layer, curve, flag, block);
    PYBIND11_NUMPY_DTYPE(DimensionRow, x1, y1, x2, y2, text_x, text_y, sxf, pen, line_type, width, group, layer, curve,
                         flag, block);
    PYBIND11_NUMPY_DTYPE(InsertRow, x, y, scale_x, scale_y, angle, number, pen, line_type, width, group, layer, curve,
                         flag, block);

    // WriteError is an OSError subclass in Python, so callers catching OSError also catch write
    // failures.
    py::register_exception<WriteFailure>(m, "WriteError", PyExc_OSError);

    // Rendering also calls this itself through call_once the first time it draws.
    m.def("setup_rendering", &cli::SetUpRendering,
          "Makes Qt ready to draw (an offscreen application and the fonts); done by the first render, better "
          "called once on the main thread first.");

    // The Python object owns the Drawing through the unique_ptr returned by open and new.
    py::class_<Drawing>(m, "Drawing", "The models of one file read, or of a drawing built in memory.")
        .def_property_readonly("opened", &Drawing::opened, "Whether a model was read (completely or in part).")
        .def_property_readonly("ok", &Drawing::ok, "Whether the read was complete.")
        .def_property_readonly("error", &Drawing::error, "The reader's message, empty after a complete read.")
        .def_property_readonly("detail", &Drawing::detail, "Where and what failed, when the reader knows.")
        .def_property_readonly("failure", &Drawing::failure, "The message and its detail, as the commands say it.")
        .def_property_readonly("image_errors", &Drawing::imageErrors, "Bound images that could not be extracted.")
        .def_property_readonly("kind", &Drawing::kind, "'jww', 'jws', 'jwc', 'jwk' or '' (unsupported).")
        .def("_table_cell", &Drawing::TableCell, "(column header, cell) of the window's tables (for tests).")
        .def("info_json", &Drawing::InfoJson, py::call_guard<py::gil_scoped_release>(),
             "The JSON object `info --json` prints.")
        .def("save", &Drawing::Save, py::arg("path"), py::arg("version"), py::arg("encoding"),
             py::arg("purge_unused_blocks"), "Writes as `convert` writes; the warnings.")
        .def(
            "to_dxf",
            [](Drawing& d, const std::string& path, const std::string& release, int space,
               std::optional<int> scaleGroup, std::optional<std::pair<double, double>> paper, int layerNames,
               int points, double pointRadius, int textStyle, bool expandVars, bool expandCodes, bool linkedImages,
               bool joinLines, bool dimensions, const std::string& appName) {
                // Every argument is checked here, with the GIL held and before the drawing is
                // locked. A bad option raises ValueError and nothing is written.
                DxfRequest o;
                o.release = ReleaseOf(release);
                // The integer options are range-checked as doubles, e.g. space=3 fails with
                // "space: 3.000000 is out of range".
                CheckRange("space", space, 0, 2);
                // scale_group is checked only when given; None leaves the choice to
                // DxfSettingsFor.
                if (scaleGroup) CheckRange("scale_group", *scaleGroup, 0, 15);
                CheckRange("layer_names", layerNames, 0, 2);
                CheckRange("points", points, 0, 6);
                CheckRange("text_style", textStyle, 0, 2);
                // The negated test also rejects NaN.
                if (!(pointRadius > 0 && pointRadius <= 1000))
                    throw std::invalid_argument("point_radius: give more than 0, up to 1000");
                // Both paper sizes must be finite and positive; NaN and infinity fail.
                if (paper && !(paper->first > 0 && paper->second > 0 && std::isfinite(paper->first) &&
                               std::isfinite(paper->second)))
                    throw std::invalid_argument("paper: both sizes must be positive");
                o.scaleGroup = scaleGroup;
                o.paper = paper;
                TDxfExportSettings& c = o.chosen;
                c.space = space;
                c.layerNameType = layerNames;
                c.tenType = points;
                c.tenRadius = pointRadius;
                c.mojiStyle = textStyle;
                c.mojiExp1 = expandVars;
                c.mojiExp2 = expandCodes;
                // The setting is negated: linked_images=True gives noLinkedImages false.
                c.noLinkedImages = !linkedImages;
                c.joinLines = joinLines;
                c.dimension = dimensions;
                // The application name is stored as JwString.
                c.appName = FromUtf8(appName);
                return d.ToDxf(path, o);
            },
            py::arg("path"), py::arg("release"), py::arg("space"), py::arg("scale_group"), py::arg("paper"),
            py::arg("layer_names"), py::arg("points"), py::arg("point_radius"), py::arg("text_style"),
            py::arg("expand_vars"), py::arg("expand_codes"), py::arg("linked_images"), py::arg("join_lines"),
            py::arg("dimensions"), py::arg("app_name"), "Exports as `dxf` exports; the warnings.")
        .def(
            "render",
            [](Drawing& d, const std::string& path, const std::string& format, std::optional<double> dpi,
               std::optional<int> width, const std::string& background, std::optional<std::string> look,
               const std::string& page, bool temporaryPoints, bool linkedImages) {
                // Runs with the GIL held; Render releases it only after every option is turned
                // into the request.
                TJwPictureRequest r;
                if (format == "png")
                    r.format = JwPictureFormat::Png;
                else if (format == "svg")
                    r.format = JwPictureFormat::Svg;
                else if (format == "pdf")
                    r.format = JwPictureFormat::Pdf;
                else
                    throw std::invalid_argument("format must be 'png', 'svg' or 'pdf'");
                // With neither dpi nor width, the request keeps its own defaults.
                if (dpi && width) throw std::invalid_argument("give either dpi or width, not both");
                if (dpi) {
                    CheckRange("dpi", *dpi, 1, 2400);
                    r.dpi = *dpi;
                }
                if (width) {
                    // The width is limited to kMaxRasterSide.
                    CheckRange("width", *width, 1, kMaxRasterSide);
                    r.width = *width;
                }
                if (background != "white" && background != "black")
                    throw std::invalid_argument("background must be 'white' or 'black'");
                if (look && *look != "print" && *look != "screen")
                    throw std::invalid_argument("look must be 'print' or 'screen'");
                // A black background implies the screen look. background='black' with look=None
                // draws as Screen; with look='print' it raises ValueError.
                const bool black = background == "black";
                if (black && look && *look == "print")
                    throw std::invalid_argument("a black background is the screen's: give it with look='screen'");
                // Screen when asked for or when the background is black; otherwise Print,
                // including when look is None.
                r.draw.look = (look && *look == "screen") || black ? TJwLook::Screen : TJwLook::Print;
                r.draw.blackBackground = black;
                r.draw.temporaryPoints = temporaryPoints;
                r.draw.linkedImages = linkedImages;
                // An empty page string keeps Default; any other text except "paper" and "content"
                // is refused.
                cli::RenderPage p = cli::RenderPage::Default;
                if (page == "paper")
                    p = cli::RenderPage::Paper;
                else if (page == "content")
                    p = cli::RenderPage::Content;
                else if (!page.empty())
                    throw std::invalid_argument("page must be 'paper' or 'content'");
                // call_once makes the setup run once even when several threads render first at the
                // same time.
                static std::once_flag rendering;
                std::call_once(rendering, cli::SetUpRendering);
                return d.Render(path, r, p);
            },
            py::arg("path"), py::arg("format"), py::arg("dpi"), py::arg("width"), py::arg("background"),
            py::arg("look"), py::arg("page"), py::arg("temporary_points"), py::arg("linked_images"),
            "Draws as `render` draws; the warnings.")
        // ---- arrays ----
        .def("lines",
             [](Drawing& d) {
                 // The lock is held while the whole array is built, so a concurrent append cannot
                 // change the counts between the two passes in Rows.
                 const std::lock_guard lock(d.mutex_);
                 const TJwEntities* e = d.Entities();
                 // JWC, JWK and unread drawings give an empty array of the right dtype.
                 if (!e) return py::array_t<LineRow>(0);
                 return Rows<LineRow>(*e, e->EntLine, e->EntLineN,
                                      [](const TEntJwwBlockDef& b) { return std::pair(&b.mLine, b.mLineN); });
             })
        .def("arcs",
             [](Drawing& d) {
                 // Same pattern as lines, with the arc vectors of the drawing and of each
                 // definition.
                 const std::lock_guard lock(d.mutex_);
                 const TJwEntities* e = d.Entities();
                 if (!e) return py::array_t<ArcRow>(0);
                 return Rows<ArcRow>(*e, e->EntEnko, e->EntEnkoN,
                                     [](const TEntJwwBlockDef& b) { return std::pair(&b.mEnko, b.mEnkoN); });
             })
        .def("points",
             [](Drawing& d) {
                 // Same pattern as lines, with the point vectors.
                 const std::lock_guard lock(d.mutex_);
                 const TJwEntities* e = d.Entities();
                 if (!e) return py::array_t<PointRow>(0);
                 return Rows<PointRow>(*e, e->EntTen, e->EntTenN,
                                       [](const TEntJwwBlockDef& b) { return std::pair(&b.mTen, b.mTenN); });
             })
        .def("solids",
             [](Drawing& d) {
                 // Same pattern as lines, with the solid vectors.
                 const std::lock_guard lock(d.mutex_);
                 const TJwEntities* e = d.Entities();
                 if (!e) return py::array_t<SolidRow>(0);
                 return Rows<SolidRow>(*e, e->EntSolid, e->EntSolidN,
                                       [](const TEntJwwBlockDef& b) { return std::pair(&b.mSolid, b.mSolidN); });
             })
        .def("inserts",
             [](Drawing& d) {
                 // Same pattern as lines, with each definition's mBlock inserts.
                 const std::lock_guard lock(d.mutex_);
                 const TJwEntities* e = d.Entities();
                 if (!e) return py::array_t<InsertRow>(0);
                 return Rows<InsertRow>(*e, e->EntBlock, e->EntBlockN,
                                        [](const TEntJwwBlockDef& b) { return std::pair(&b.mBlock, b.mBlockN); });
             })
        .def("texts",
             [](Drawing& d) {
                 // The lock is held across the lists and the array, so the strings and rows come
                 // from the same state.
                 const std::lock_guard lock(d.mutex_);
                 const TJwEntities* e = d.Entities();
                 // strings[i] and fonts[i] belong to row i of the array: they are filled in the
                 // same order, drawing then definitions, and with the same bounds.
                 py::list strings, fonts;
                 if (!e) return py::make_tuple(py::array_t<TextRow>(0), strings, fonts);
                 auto member = [](const TEntJwwBlockDef& b) { return std::pair(&b.mMoji, b.mMojiN); };
                 auto add = [&](const std::vector<TEntJwwMoji>& v, int32_t n) {
                     // Stops at the smaller of n and the vector's size, matching the clamp in Rows
                     // for a non-negative count.
                     for (int32_t i = 0; i < n && i < static_cast<int32_t>(v.size()); ++i) {
                         strings.append(py::str(ToUtf8(v[static_cast<size_t>(i)].str)));
                         fonts.append(py::str(ToUtf8(v[static_cast<size_t>(i)].strFontName)));
                     }
                 };
                 add(e->EntMoji, e->EntMojiN);
                 for (int32_t b = 0; b < e->EntBlockDefN && b < static_cast<int32_t>(e->EntBlockDef.size()); ++b)
                     add(e->EntBlockDef[static_cast<size_t>(b)].mMoji, e->EntBlockDef[static_cast<size_t>(b)].mMojiN);
                 // Returns (rows, strings, fonts).
                 return py::make_tuple(Rows<TextRow>(*e, e->EntMoji, e->EntMojiN, member), strings, fonts);
             })
        .def("dimensions",
             [](Drawing& d) {
                 // Same pattern as texts: rows and strings filled in the same order under one
                 // lock.
                 const std::lock_guard lock(d.mutex_);
                 const TJwEntities* e = d.Entities();
                 py::list strings;
                 if (!e) return py::make_tuple(py::array_t<DimensionRow>(0), strings);
                 auto member = [](const TEntJwwBlockDef& b) { return std::pair(&b.mSunpo, b.mSunpoN); };
                 // Only the dimension's text (its Moji.str) goes to the list.
                 auto add = [&](const std::vector<TEntJwwSunpo>& v, int32_t n) {
                     for (int32_t i = 0; i < n && i < static_cast<int32_t>(v.size()); ++i)
                         strings.append(py::str(ToUtf8(v[static_cast<size_t>(i)].Moji.str)));
                 };
                 add(e->EntSunpo, e->EntSunpoN);
                 for (int32_t b = 0; b < e->EntBlockDefN && b < static_cast<int32_t>(e->EntBlockDef.size()); ++b)
                     add(e->EntBlockDef[static_cast<size_t>(b)].mSunpo, e->EntBlockDef[static_cast<size_t>(b)].mSunpoN);
                 // Returns (rows, strings).
                 return py::make_tuple(Rows<DimensionRow>(*e, e->EntSunpo, e->EntSunpoN, member), strings);
             })
        // ---- building (attribute: curve, group, layer, pen, line type, width, flag) ----
        .def("add_line",
             [](Drawing& d, double x1, double y1, double x2, double y2, int group, int layer, int pen, int lt,
                int width, int curve, int flag, int block) {
                 // A negative block appends to the drawing; otherwise it appends to the block
                 // definition the value names. The Python order (group, layer, pen, ...) is
                 // rearranged to the curve-first order the Add calls take.
                 d.Append("line", [&](TJwEntities& e) {
                     return block < 0 ? e.AddEntLine(curve, group, layer, pen, lt, width, flag, x1, y1, x2, y2)
                                      : e.AddBlkLine(block, curve, group, layer, pen, lt, width, flag, x1, y1, x2, y2);
                 });
             })
        .def("add_arc",
             [](Drawing& d, double cx, double cy, double r, double flatness, double start, double sweep, double tilt,
                int group, int layer, int pen, int lt, int width, int curve, int flag, int block) {
                 // Same routing by block as add_line; the arc values go in as center, radius,
                 // flatness, start, sweep, tilt.
                 d.Append("arc", [&](TJwEntities& e) {
                     return block < 0 ? e.AddEntArc(curve, group, layer, pen, lt, width, flag, cx, cy, r, flatness,
                                                    start, sweep, tilt)
                                      : e.AddBlkArc(block, curve, group, layer, pen, lt, width, flag, cx, cy, r,
                                                    flatness, start, sweep, tilt);
                 });
             })
        .def("add_point",
             [](Drawing& d, double x, double y, double pa, double pb, int group, int layer, int pen, int lt, int width,
                int curve, int flag, int block) {
                 // pa and pb are passed through as the point's last two values, unchanged.
                 d.Append("point", [&](TJwEntities& e) {
                     return block < 0 ? e.AddEntTen(curve, group, layer, pen, lt, width, flag, x, y, pa, pb)
                                      : e.AddBlkTen(block, curve, group, layer, pen, lt, width, flag, x, y, pa, pb);
                 });
             })
        .def("add_text",
             [](Drawing& d, double x, double y, const std::string& text, int kind, double w, double h, double spacing,
                double angle, const std::string& font, int group, int layer, int pen, int lt, int width, int curve,
                int flag, int block) {
                 // The font and the text are both converted from UTF-8 before the append.
                 d.Append("text", [&](TJwEntities& e) {
                     return block < 0 ? e.AddEntMoji(curve, group, layer, pen, lt, width, flag, kind, x, y, w, h,
                                                     spacing, angle, Text(font), Text(text))
                                      : e.AddBlkMoji(block, curve, group, layer, pen, lt, width, flag, kind, x, y, w, h,
                                                     spacing, angle, Text(font), Text(text));
                 });
             })
        .def("add_solid",
             [](Drawing& d, double x1, double y1, double x2, double y2, double x3, double y3, double x4, double y4,
                int fill, int group, int layer, int pen, int lt, int width, int curve, int flag, int block) {
                 // fill goes to the model as given, ahead of the four corners.
                 d.Append("solid", [&](TJwEntities& e) {
                     return block < 0 ? e.AddEntSolid(curve, group, layer, pen, lt, width, flag, fill, x1, y1, x2, y2,
                                                      x3, y3, x4, y4)
                                      : e.AddBlkSolid(block, curve, group, layer, pen, lt, width, flag, fill, x1, y1,
                                                      x2, y2, x3, y3, x4, y4);
                 });
             })
        .def("add_block_definition",
             [](Drawing& d, const std::string& name, int group, int layer, int pen, int lt, int width, int curve,
                int flag) {
                 // -1 never reaches Python: if any step fails, Append throws before the return.
                 int32_t index = -1;
                 d.Append("block definition", [&](TJwEntities& e) {
                     if (!e.AddBlkDef(curve, group, layer, pen, lt, width, flag, 4, Text(name))) return false;
                     // The new definition is the last one, so its index is the count minus one
                     // after AddBlkDef succeeds.
                     index = e.EntBlockDefN - 1;
                     return true;
                 });
                 return index;
             })
        .def("add_insert",
             [](Drawing& d, int definition, double x, double y, double sx, double sy, double angle, int group,
                int layer, int pen, int lt, int width, int curve, int flag, int block) {
                 // definition is passed as given; block routes the insert into the drawing or into
                 // a definition, as for lines.
                 d.Append("block insert", [&](TJwEntities& e) {
                     return block < 0 ? e.AddEntBlock(curve, group, layer, pen, lt, width, flag, definition, x, y, sx,
                                                      sy, angle)
                                      : e.AddBlkBlock(block, curve, group, layer, pen, lt, width, flag, definition, x,
                                                      y, sx, sy, angle);
                 });
             })
        .def("set_header",
             [](Drawing& d, std::optional<int> paper, std::optional<std::string> memo, std::optional<int> version) {
                 // Model() already refuses kinds other than JWW and JWS. The cast then refuses a
                 // JWS, which has no paper or memo.
                 const std::lock_guard lock(d.mutex_);
                 TJwEntities& e = d.Model();
                 auto* dwg = dynamic_cast<TJwwData*>(&e);
                 if (!dwg) throw std::invalid_argument("only a drawing (JWW) has a paper and a memo");
                 if (paper) {
                     // A paper code whose width is not positive is unknown and is refused before
                     // anything is stored.
                     if (PaperWidth(*paper) <= 0) throw std::invalid_argument("no such paper code");
                     dwg->Enthd.nZumen = *paper;
                 }
                 // Each value is changed only when given; None leaves the header as it is.
                 if (memo) dwg->Enthd.strMemo = Text(*memo);
                 // Stored as the header's version. A later save without a version writes this one.
                 if (version) dwg->Enthd.jwVer = *version;
             })
        .def("set_scale", [](Drawing& d, int group, double scale) {
            // Works on JWW and JWS models alike.
            const std::lock_guard lock(d.mutex_);
            TJwEntities& e = d.Model();
            // The group must index into EntLgrp.
            if (group < 0 || group >= static_cast<int>(e.EntLgrp.size()))
                throw std::invalid_argument("layer group must be 0-15");
            // The negated test also rejects NaN and zero.
            if (!(scale > 0)) throw std::invalid_argument("scale must be positive");
            e.EntLgrp[static_cast<size_t>(group)].adScale = scale;
        });

    // The GIL is released for the whole read. Open must not touch Python objects, and the Drawing
    // goes to Python only after the call returns.
    m.def(
        "open", [](const std::string& path, const std::string& name) { return Drawing::Open(path, name); },
        py::arg("path"), py::arg("name"), py::call_guard<py::gil_scoped_release>(),
        "Reads a file as the commands read it; the Drawing says whether it succeeded.");
    // Runs with the GIL held; nothing is read from disk.
    m.def("new", &Drawing::New, "A new empty drawing with the defaults of a new drawing.");
    // The version texts exactly as save's version argument accepts them, in kJwFormatVersions
    // order.
    py::list versions;
    for (const JwFormatVersion& v : kJwFormatVersions) versions.append(v.text);
    py::dict formats;
    formats["jww_versions"] = versions;
    m.attr("formats") = formats;
}

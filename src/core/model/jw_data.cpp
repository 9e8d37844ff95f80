// Lifecycle of the drawing models: construction, DataInit, DataFree.
#include "model/jw_data.h"

#include <unordered_set>

#include "model/entity_list_view.h"
#include "model/file_formats.h"
#include "support/strings.h"

namespace jw {

// Each entity vector is emptied together with its count field, so views limited by HeldCount see
// no entries. ReadEnd and PurgeUnusedBlocks are not touched here either.
void TJwEntities::DataInit() {
    FileOutOpt = 0;
    EntLgrp.clear();
    EntMoj.clear();
    EntNo.clear();
    EntLine.clear();
    EntLineN = 0;
    EntEnko.clear();
    EntEnkoN = 0;
    EntTen.clear();
    EntTenN = 0;
    EntMoji.clear();
    EntMojiN = 0;
    EntSunpo.clear();
    EntSunpoN = 0;
    EntSolid.clear();
    EntSolidN = 0;
    EntBlock.clear();
    EntBlockN = 0;
    EntBlockDef.clear();
    EntBlockDefN = 0;
    EntBlockTree.clear();
    EntBlockTreeN = 0;
    EntBlockNum = 0;
    // Empties the images, their count and the list of extraction errors.
    BindImageInit();
    FontNameN = 0;
    FontNames.clear();
    MojiEncode = false;
    gaN = 0;
    ga.clear();
    LastError.clear();
    LastErrorDetail.clear();
    // BindImageFolder, BindImageExp, BindImageExr, dd, dc and dl survive.
}

void TJwEntities::DataFree() {
    // Vectors release their members themselves; clearing the definitions and
    // groups drops every member array and id list before the reset.
    for (auto& d : EntBlockDef) {
        d.mNo.clear();
        d.mLine.clear();
        d.mEnko.clear();
        d.mTen.clear();
        d.mMoji.clear();
        d.mSunpo.clear();
        d.mSolid.clear();
        d.mBlock.clear();
    }
    for (auto& g : ga) g.id.clear();
    DataInit();
}

void TJwEntities::BindImageInit() {
    BindImage.clear();
    BindImageN = 0;
    BindImageErrors.clear();
}

// Only 0 to 63 is kept, the bits up to kFileOutOptUtf16 (0x20); for example 0x20 stays, while 64
// or -1 become 0.
void TJwEntities::SetFileOutOption(int32_t n) { FileOutOpt = (n >= 0 && n <= 63) ? n : 0; }

TJwwData::TJwwData() { DataInit(); }
TJwwData::~TJwwData() { DataFree(); }

// The shared part is reset first, then the header returns to its defaults and the tables are
// emptied. SizeHeaderTables must run before any table is indexed.
void TJwwData::DataInit() {
    TJwEntities::DataInit();
    Enthd = TEntJwwHeader{};
    EntLay.clear();
    EntCol.clear();
    EntLtp1.clear();
    EntLtp2.clear();
    EntLtp3.clear();
    EntColS.clear();
    EntLtpS.clear();
}

// resize keeps the entries already held. EntLay becomes 16 x 16 = 256 layers, group after group.
void TJwwData::SizeHeaderTables() {
    EntLgrp.resize(kLgrpCount);
    EntLay.resize(kLgrpCount * kLayPerGroup);
    EntCol.resize(kColCount);
    EntLtp1.resize(kLtp1Count);
    EntLtp2.resize(kLtp2Count);
    EntLtp3.resize(kLtp3Count);
    EntMoj.resize(kMojCount);
    EntColS.resize(kColSCount);
    EntLtpS.resize(kLtpSCount);
}

TJwsData::TJwsData() { DataInit(); }
TJwsData::~TJwsData() { DataFree(); }

void TJwsData::DataInit() {
    TJwEntities::DataInit();
    Enthd = TEntJwsHeader{};
}

// ---------------------------------------------------------------------------
// Paper size and font names

void TJwwData::GetPaperSize(double& px, double& py) const {
    // Unknown codes are A0.
    const int32_t code = PaperWidth(Enthd.nZumen) > 0 ? Enthd.nZumen : 0;
    // An unknown code falls back to A0: nZumen 5 gives PaperWidth 0, so code 0 is used and the
    // size is 1189 x 841.
    px = PaperWidth(code);
    py = PaperHeight(code);
}

// Names are kept in first-seen order: texts first, then dimension texts, then each definition's
// texts and dimension texts. Every loop is limited by HeldCount.
void TJwwData::GetFontNames() {
    FontNames.clear();
    std::unordered_set<JwString> seen;
    auto take = [&](const JwString& f) {
        // "@X" and "X" reduce to the same base and are counted once; a name that is empty after
        // stripping is skipped.
        const std::u16string_view base = JwFontWithoutAt(f);
        if (base.empty()) return;
        JwString name(base);
        if (seen.insert(name).second) FontNames.push_back(std::move(name));
    };
    for (size_t i = 0; i < HeldCount(EntMoji, EntMojiN); ++i) take(EntMoji[i].strFontName);
    for (size_t i = 0; i < HeldCount(EntSunpo, EntSunpoN); ++i) take(EntSunpo[i].Moji.strFontName);
    for (size_t d = 0; d < HeldCount(EntBlockDef, EntBlockDefN); ++d) {
        const TEntJwwBlockDef& def = EntBlockDef[d];
        for (size_t i = 0; i < HeldCount(def.mMoji, def.mMojiN); ++i) take(def.mMoji[i].strFontName);
        for (size_t i = 0; i < HeldCount(def.mSunpo, def.mSunpoN); ++i) take(def.mSunpo[i].Moji.strFontName);
    }
    FontNameN = static_cast<int32_t>(FontNames.size());
}

// The lookup strips s the same way, so "@X" finds X. Only the first FontNameN names are searched.
int32_t TJwwData::GetFontNamesIndex(const JwString& s) const {
    const std::u16string_view base = JwFontWithoutAt(s);
    const size_t n = HeldCount(FontNames, FontNameN);
    for (size_t i = 0; i < n; ++i)
        if (FontNames[i] == base) return static_cast<int32_t>(i);
    return -1;
}

// ---------------------------------------------------------------------------
// A figure as a drawing

void JwsAsDrawing(const TJwsData& fig, TJwwData& dwg) {
    // The defaults must come first, because the copy below replaces EntMoj with the figure's text
    // types.
    dwg.DataDefaultSet();
    const std::vector<TEntJwwMojiType> textTypes = dwg.EntMoj;
    // Only the shared members are assigned, so the drawing's header and tables from DataDefaultSet
    // remain.
    static_cast<TJwEntities&>(dwg) = static_cast<const TJwEntities&>(fig);
    if (dwg.EntMoj.empty()) dwg.EntMoj = textTypes;  // a figure holds no text types
    // EntityListOf limits the order list by Hd().n1, so without these two counts the default
    // header's counts would apply to the figure's entities.
    dwg.Enthd.n1 = fig.Enthd.n1;                     // the counts of the order list and of the definitions
    dwg.Enthd.n2 = fig.Enthd.n2;
}

}  // namespace jw

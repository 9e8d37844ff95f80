// Jw_cad's text variables and layout codes: what a text shows when Jw_cad
// draws or prints it, for the screen renderer and the DXF export alike.
//
// Kind 1: a text that is one variable ("%f", "=y", "%mm", "%SS", "%%name",
// ...) is replaced by its value: file names, dates and times of the drawing
// file or of now, the memo, scales, the drawing time and the user variables
// of the reference file (JwRefList).
// Kind 2: a text with layout codes ("^_" underline, "^-" strike-through, "^/"
// slant, "^$n" colour of pen n, "^u"/"^d"/"^c" small raised or lowered
// characters, "^o"/"^b"/"^B"/"^n"/"^w" overlaid characters, ...) is laid out
// as several pieces of text and rules (under- and strike-through lines).
//
// The output is neutral: pieces and rules with their positions and the pen
// whose colour they take; the export turns them into TEXT and LINE entities
// (dxf/text_expansion.h), the renderer draws them.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace jw {

using JwString = std::u16string;
class TJwwData;

// What the variables of a drawing's texts stand for, and which kinds are
// expanded.
struct TJwTextContext {
    bool flag1 = false;              // expand kind 1
    bool flag2 = false;              // expand kind 2
    JwString filename;               // full path of the drawing file
    double filedate = 0;             // its last-write time (support/day_counts.h)
    JwString memo1, memo2;           // the memo's first line and the rest after it
    std::array<double, 16> scale{};  // scale of each layer group
    double prtscale = 0;             // print scale of the drawing
    double nowdate = 0;              // the time of drawing or export
    int32_t drawtime = 0;            // accumulated drawing time, seconds
};

// The context of drawing jw, both kinds off: its memo split at its first line
// break (CR LF, else CR, else LF), its layer-group scales, this thread's
// JwFileName with its last-write time, now, its drawing time and print scale.
TJwTextContext JwTextContextOf(const TJwwData& jw);

// Japanese era of a date: name and year within the era; an empty name (and
// year 0) before 明治. withReiwa false keeps counting 平成 after 2019-04-30.
struct TJwEra {
    JwString name;
    int32_t year = 0;
};
TJwEra JwEra(int32_t year, int32_t month, int32_t day, bool withReiwa = true);

// U+0020-U+007E and U+FF61-U+FF9F.
bool IsHalfWidthChar(char16_t c);

// ---- kind 1 ----
// s is one text variable.
bool CheckMojiExp1(std::u16string_view s);
// Value of variable s for a text of layer group g (-1: of none, as an
// auxiliary text: its scale counts as 1); s itself when it is no variable.
JwString JwTextVariableValue(const TJwTextContext& ctx, int32_t g, std::u16string_view s);
// Word n (1-based) of f split at single spaces; the rest of f from the space
// when word n is empty; the last word when f has fewer than n spaces.
JwString GetStrNSpace(std::u16string_view f, int32_t n);
// Laid-out length of a text of character width w and spacing d (vertical:
// every character w).
double JwMojiLength(std::u16string_view s, bool vertical, double w, double d);

// ---- kind 2 ----
// fl: bit 0 vertical, bit 1 slanted.
bool CheckMojiExp2(std::u16string_view s);
// The characters that take a place of their own (codes and overlaid
// characters removed).
JwString GetMojiExp2Str(int32_t fl, std::u16string_view s);
double GetMojiExp2Len(int32_t fl, double pw, double pd, std::u16string_view s);

// A piece of text of an expanded text: pen 0 keeps the text's own colour,
// 1-9 take pen n's ("^$n").
struct TJwTextPiece {
    int32_t pen = 0;
    int32_t fl = 0;                         // bit 0 vertical, bit 1 slanted
    double x1 = 0, y1 = 0, x2 = 0, y2 = 0;  // start and end of its line
    double w = 0, h = 0, d = 0;             // character width, height and spacing
    double a = 0;                           // angle, degrees
    JwString s;
};
// An under- or strike-through line of a laid-out text.
struct TJwTextRule {
    int32_t pen = 0;
    double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
};

// Lays s out from (px1, py1) at angle pa (degrees) with character width pw
// and height ph: its pieces and rules are appended.
void JwLayOutText(int32_t fl, double px1, double py1, double pw, double ph, double pa, std::u16string_view s,
                  std::vector<TJwTextPiece>& pieces, std::vector<TJwTextRule>& rules);

// The expansion of one text of layer group g (-1: of none) with flags fl,
// line from (px1, py1) to (px2, py2), character width pw, height ph, spacing
// pd and angle pa in degrees: a variable is handed to piece as its value, a
// text with layout codes as its rules (first) and pieces, any other text as
// it is. Answers piece's answer, or true for a laid-out text.
using JwTextPieceFn = std::function<bool(const TJwTextPiece& piece)>;
using JwTextRuleFn = std::function<void(const TJwTextRule& rule)>;
bool JwExpandText(const TJwTextContext& ctx, int32_t g, int32_t fl, double px1, double py1, double px2, double py2,
                  double pw, double ph, double pd, double pa, const JwString& ps, const JwTextPieceFn& piece,
                  const JwTextRuleFn& rule);

}  // namespace jw

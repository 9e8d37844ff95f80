// Jw_cad text variables (kind 1) and layout codes (kind 2).
#include "drawing/text_variables.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "model/jw_data.h"
#include "model/memo.h"
#include "support/day_counts.h"
#include "support/numbers.h"
#include "support/program_values.h"
#include "support/strings.h"

namespace jw {

namespace {

bool IsDigit(char16_t c) { return c >= u'0' && c <= u'9'; }

// Pads a one-digit number to two characters by the variable's first
// character: "0" before for "=" and "%", a space before for "_" and "&", a
// space after for "$". Anything else (names, "元") stays as it is.
JwString Pad(char16_t c, JwString s) {
    // Only a single ASCII digit is padded. For example, Pad('=', "7") gives "07", Pad('$', "7")
    // gives "7 ", and "12" or "元" come back unchanged.
    if (s.size() != 1 || !IsDigit(s[0])) return s;
    switch (c) {
        case u'=':
        case u'%': return u"0" + s;
        case u'_':
        case u'&': return u" " + s;
        case u'$': return s + u" ";
        default: return s;
    }
}

JwString Zero2(int32_t v) { return Pad(u'=', IntStr(v)); }
JwString Space2(int32_t v) { return Pad(u'_', IntStr(v)); }

// An era with no name (a date before the first era JwEra knows) gives an empty result. The first
// year of an era is written 元 instead of 1.
JwString EraYear(const TJwEra& e) {
    if (e.name.empty()) return JwString();
    return e.year == 1 ? JwString(u"元") : IntStr(e.year);
}

// The date codes of the five date variable characters ("F" and "f" exist
// only with "=" and "_").
bool IsDateCode(char16_t c, std::u16string_view r) {
    // The text after the first character must equal one of these exactly. Some codes use
    // full-width letters after the "G".
    static constexpr std::u16string_view codes[] = {u"y", u"Y",  u"m", u"d", u"h",   u"H",     u"M",
                                                    u"S", u"ma", u"w", u"W", u"wa",  u"n",     u"N",
                                                    u"j", u"J",  u"E", u"G", u"GＧ", u"GＧＥ", u"GＧＥＥ"};
    for (std::u16string_view code : codes)
        if (r == code) return true;
    return (c == u'=' || c == u'_') && (r == u"F" || r == u"f");
}

JwString DateValue(char16_t c, std::u16string_view code, double days) {
    // The era is worked out once, here, for all the era codes below.
    const TJwDateTime t = JwDecodeDate(days);
    const TJwEra era = JwEra(t.year, t.month, t.day);
    // Adding 100 before the second % keeps the result in 0-99 even for a negative year. For
    // example, 2024 gives 24, which "=y" writes as "24".
    if (code == u"y") return Pad(c, IntStr(((t.year % 100) + 100) % 100));
    if (code == u"Y") {
        // Without the newest era, dates from May 2019 onwards still count in the era before it.
        // For example, 2024-03-05 gives 平成 and 2024 - 1988 = 36.
        const TJwEra old = JwEra(t.year, t.month, t.day, false);
        return old.name.empty() ? JwString() : Pad(c, IntStr(old.year));
    }
    if (code == u"m") return Pad(c, IntStr(t.month));
    if (code == u"d") return Pad(c, IntStr(t.day));
    // Maps the hour to a 12-hour clock: 0 gives 12, 12 gives 12 and 13 gives 1.
    if (code == u"h") return Pad(c, IntStr((t.hour + 11) % 12 + 1));
    if (code == u"H") return Pad(c, IntStr(t.hour));
    if (code == u"M") return Pad(c, IntStr(t.minute));
    if (code == u"S") return Pad(c, IntStr(t.second));
    if (code == u"ma") {
        static constexpr std::u16string_view months[] = {u"JAN", u"FEB", u"MAR", u"APR", u"MAY", u"JUN",
                                                         u"JUL", u"AUG", u"SEP", u"OCT", u"NOV", u"DEC"};
        return JwString(months[(t.month - 1) % 12]);
    }
    // Both weekday tables start with Sunday, so t.weekday 0 means Sunday.
    if (code == u"w" || code == u"W") return JwString(1, u"日月火水木金土"[t.weekday]);
    if (code == u"wa") {
        static constexpr std::u16string_view days7[] = {u"SUN", u"MON", u"TUE", u"WED", u"THU", u"FRI", u"SAT"};
        return JwString(days7[t.weekday]);
    }
    if (code == u"n") return t.hour < 12 ? u"AM" : u"PM";
    if (code == u"N") return t.hour < 12 ? u"前" : u"後";
    // Month and day are padded with spaces, e.g. "2024/ 3/ 5".
    if (code == u"j") return IntStr(t.year) + u"/" + Space2(t.month) + u"/" + Space2(t.day);
    // For example, 2019-05-01 gives "令和元年 5月 1日". Before the first known era, the era name and
    // year are both empty.
    if (code == u"J") return era.name + EraYear(era) + u"年" + Space2(t.month) + u"月" + Space2(t.day) + u"日";
    if (code == u"E" || code == u"G") return Pad(c, EraYear(era));
    if (code == u"GＧ") return era.name;
    if (code == u"GＧＥ") return era.name + Pad(c, EraYear(era));
    if (code == u"GＧＥＥ") return era.name.empty() ? JwString() : era.name + EraYear(era) + u"年";
    if (code == u"F" || code == u"f") {
        // "_F" pads the month and day with spaces and "=F" pads them with zeros. The time added
        // for "F" is always zero-padded, e.g. "2024/03/05 09:07:00".
        auto md = [c](int32_t v) { return c == u'_' ? Space2(v) : Zero2(v); };
        JwString s = IntStr(t.year) + u"/" + md(t.month) + u"/" + md(t.day);
        if (code == u"F") s += u" " + Zero2(t.hour) + u":" + Zero2(t.minute) + u":" + Zero2(t.second);
        return s;
    }
    return JwString();
}

// ---- file name parts (both "\" and "/" separate folders) ----

bool IsSep(char16_t c) { return c == u'\\' || c == u'/'; }

// Also stops at ':', so "C:b.jww" and "C:\x\b.jww" both give "b.jww".
std::u16string_view NameOf(std::u16string_view path) {
    size_t p = path.size();
    while (p > 0 && !IsSep(path[p - 1]) && path[p - 1] != u':') --p;
    return path.substr(p);
}

std::u16string_view StemOf(std::u16string_view name) {
    // Only the last dot counts: "a.b.jww" gives "a.b", and a name without a dot is returned whole.
    const size_t dot = name.rfind(u'.');
    return dot == std::u16string_view::npos ? name : name.substr(0, dot);
}

// Folder n counted upwards from the file (1 = the folder holding it); the
// top component when n exceeds the depth.
JwString FolderUp(std::u16string_view path, int64_t n) {
    std::vector<std::u16string_view> parts;
    size_t start = 0;
    // Empty components are skipped, so leading, trailing and doubled separators add no parts.
    for (size_t i = 0; i <= path.size(); ++i) {
        if (i == path.size() || IsSep(path[i])) {
            if (i > start) parts.push_back(path.substr(start, i - start));
            start = i + 1;
        }
    }
    if (parts.empty()) return JwString();
    // Example: "C:\x\y\z.jww" splits into four parts. For n = 1, idx = 4 - 1 - 1 = 2, which gives
    // "y". For n = 5, idx is negative and is clamped to 0, which gives "C:".
    const int64_t idx = static_cast<int64_t>(parts.size()) - 1 - n;
    return JwString(parts[static_cast<size_t>(std::max<int64_t>(idx, 0))]);
}

// The first n display columns of s (half-width characters one, others two).
JwString FirstColumns(std::u16string_view s, int64_t n) {
    int64_t used = 0;
    size_t i = 0;
    while (i < s.size()) {
        const size_t u = CharUnits(s, i);
        // A surrogate pair (u == 2) counts as two columns. Example: FirstColumns("ab漢", 3) uses 2
        // columns for "ab", then 漢 would need 4 > 3, so it returns "ab".
        const int64_t w = (u == 1 && IsHalfWidthChar(s[i])) ? 1 : 2;
        if (used + w > n) break;
        used += w;
        i += u;
    }
    return JwString(s.substr(0, i));
}

// ---- kind-1 recognition ----

enum class V1 {
    None,
    RefVar,
    FullPath,
    Folder,
    Stem,
    StemWord,
    NameExt,
    NameCols,
    MemoBoth,
    Memo1,
    Memo2,
    ScaleSS,
    Scaless,
    ScaleSP,
    Scalesp,
    DrawTime,
    Date,
    Dots,
};

struct Parsed {
    V1 kind = V1::None;
    // Means the folder level for Folder, the word number for StemWord, the column count for
    // NameCols and the dot count for Dots. It is unused for the other kinds.
    int64_t n = 0;
};

bool AllDigits(std::u16string_view s) { return !s.empty() && std::all_of(s.begin(), s.end(), IsDigit); }

int HexDigit(char16_t c) {
    if (IsDigit(c)) return c - u'0';
    if (c >= u'a' && c <= u'f') return c - u'a' + 10;
    if (c >= u'A' && c <= u'F') return c - u'A' + 10;
    return -1;
}

Parsed Parse(std::u16string_view s) {
    // A string of fewer than two characters is never a variable.
    if (s.size() < 2) return {};
    const char16_t c = s[0];
    // "%%" is tested before the check on the first character. Any text after "%%" is kept for the
    // reference lookup.
    if (c == u'%' && s[1] == u'%') return {V1::RefVar};
    if (std::u16string_view(u"&%=_$").find(c) == std::u16string_view::npos) return {};
    const std::u16string_view r1 = s.substr(1);
    const bool nowChar = c == u'&' || c == u'%' || c == u'$';
    // Only "&", "%" and "$" take "F" as the file path. "=F" and "_F" reach the date codes instead.
    if (nowChar && r1[0] == u'F') {
        if (r1.size() == 1) return {V1::FullPath};
        const std::u16string_view r2 = r1.substr(1);
        // The folder number must start with 1-9 and have at most nine digits, so it fits in
        // int64_t. "&F0" or "&F1x" fall through and end as no variable.
        if (r2[0] >= u'1' && r2[0] <= u'9' && AllDigits(r2) && r2.size() <= 9) {
            int64_t n = 0;
            for (char16_t d : r2) n = n * 10 + (d - u'0');
            return {V1::Folder, n};
        }
    }
    if (c == u'&' && r1 == u"f") return {V1::Stem};
    // For example, "&fs3" selects the third space-separated word of the file's stem.
    if (c == u'&' && r1.size() == 3 && r1[0] == u'f' && r1[1] == u's' && r1[2] >= u'1' && r1[2] <= u'9')
        return {V1::StemWord, r1[2] - u'0'};
    if (c == u'%' && r1 == u"f") return {V1::NameExt};
    // The column count is one to seven hex digits. The first must be 1-9 or a-f, while later
    // digits also accept A-F. For example, "%f10" means 16 columns and "%f0" is not a variable.
    if (c == u'%' && r1[0] == u'f' && r1.size() >= 2 && r1.size() <= 8 &&
        ((r1[1] >= u'1' && r1[1] <= u'9') || (r1[1] >= u'a' && r1[1] <= u'f'))) {
        int64_t n = 0;
        bool ok = true;
        for (char16_t d : r1.substr(1)) {
            const int h = HexDigit(d);
            if (h < 0) {
                ok = false;
                break;
            }
            n = n * 16 + h;
        }
        if (ok) return {V1::NameCols, n};
    }
    if (c == u'%') {
        if (r1 == u"mm") return {V1::MemoBoth};
        if (r1 == u"m1") return {V1::Memo1};
        if (r1 == u"m2") return {V1::Memo2};
        if (r1 == u"SS") return {V1::ScaleSS};
        if (r1 == u"ss") return {V1::Scaless};
        if (r1 == u"SP") return {V1::ScaleSP};
        if (r1 == u"sp") return {V1::Scalesp};
    }
    // "T" is the drawing time under any of the five leading characters.
    if (r1 == u"T") return {V1::DrawTime};
    if (IsDateCode(c, r1)) return {V1::Date};
    // For example, "&j5" becomes five half-width dots. "=" and "_" never form this code.
    if (nowChar && r1.size() == 2 && (r1[0] == u'j' || r1[0] == u'J') && IsDigit(r1[1]))
        return {V1::Dots, r1[1] - u'0'};
    return {};
}

// A negative g uses a scale of 1. A higher group uses slot 15. A scale below 1 is inverted and
// shown as an enlargement, so 0.5 gives "2/1" for "%SS" while 50 gives "1/50". The SP forms also
// apply the print scale: a scale of 100 and a prtscale of 2 give "1/50".
JwString ScaleValue(const TJwTextContext& ctx, int32_t g, V1 kind) {
    bool reduced = true;
    double q = 1;
    if (g >= 0) {
        q = ctx.scale[static_cast<size_t>(std::min(g, 15))];
        // A scale that is not finite or not positive is treated as 1, which prints as "1/1".
        if (!std::isfinite(q) || q <= 0) q = 1;
        if (q < 0.9999999999) {
            q = 1 / q;
            reduced = false;
        }
    }
    // For example, a scale of 1/3 inverts to 3, and 0.3333 rounds to 0.333.
    q = std::round(q * 1000) / 1000;  // half away from zero
    double p = ctx.prtscale;
    if (!std::isfinite(p) || p <= 0) p = 1;
    switch (kind) {
        case V1::ScaleSS: return reduced ? u"1/" + FloatStr(q) : FloatStr(q) + u"/1";
        case V1::Scaless: return FloatStr(q);
        case V1::ScaleSP: return reduced ? u"1/" + FloatStr(q / p) : FloatStr(q * p) + u"/1";
        default: return reduced ? FloatStr(q / p) : FloatStr(q * p);
    }
}

// ---- kind 2 ----

constexpr char16_t kHalfDot = u'･';   // U+FF65
constexpr char16_t kFullDot = u'・';  // U+30FB

// The text after the preparation, with what it adds to the laid-out length.
struct Prepared {
    JwString s;
    double extra = 0;    // removed trailing "･" and characters after the last "・"
    int32_t narrow = 0;  // digit of a removed trailing "^1" ... "^9"
};

// Only a trailing "･" starts the stripping loop. The "･" adds half a width plus a gap, or half a
// gap after a half-width character when horizontal. Each character after the last "・" then adds a
// width plus a gap and is removed. The "・" itself is kept, and without one the first character is
// kept. Example: "AB・CD･" becomes "AB・", with extra = w/2 + d/2 + 2(w + d).
Prepared Prepare(std::u16string_view src, bool horizontal, double w, double d) {
    Prepared p;
    p.s.assign(src);
    JwString& s = p.s;
    if (!s.empty() && (s.back() == kHalfDot || s.back() == kFullDot)) {
        if (s.back() == kHalfDot) {
            s.pop_back();
            const bool halfBefore = horizontal && !s.empty() && IsHalfWidthChar(s.back());
            p.extra += w / 2 + (halfBefore ? d / 2 : d);
        }
        while (s.size() > 1 && s.back() != kFullDot) {
            s.pop_back();
            p.extra += w + d;
        }
    }
    const size_t n = s.size();
    // For example, "ABC^2" leaves "ABC" with narrow = 2.
    if (n >= 2 && s[n - 2] == u'^' && s[n - 1] >= u'1' && s[n - 1] <= u'9') {
        p.narrow = s[n - 1] - u'0';
        s.resize(n - 2);
    }
    return p;
}

enum class TK { Char, Small, Over, Underline, Strike, Slant, EndFx, Color };

struct Tok {
    TK k = TK::Char;
    char16_t sub = 0;         // u, d, c for Small; o, b, B, n, w for Over
    size_t pos = 0, len = 0;  // characters in the prepared text
    int32_t chars = 1;        // number of characters (Over with "^w": 1 or 2)
    int32_t n = 0;            // pen of Color
};

// Turns prepared text into characters and codes. "^*" switches to literal mode until "^^". "^!",
// "^\", "^&" and "^%" are consumed without producing a token. A "^$" without a digit 1-9 is kept
// as text.
std::vector<Tok> Tokenize(std::u16string_view s) {
    std::vector<Tok> out;
    bool literal = false;
    size_t i = 0;
    auto charTok = [&](TK k, char16_t sub) {
        // CharUnits keeps a surrogate pair together as one character token.
        Tok t{k, sub, i, CharUnits(s, i), 1, 0};
        i += t.len;
        out.push_back(t);
    };
    while (i < s.size()) {
        const char16_t c = s[i];
        if (literal) {
            // In literal mode only "^^" is recognised. Every other "^x" pair is kept as plain
            // characters.
            if (c == u'^' && i + 1 < s.size() && s[i + 1] == u'^') {
                literal = false;
                i += 2;
            } else {
                charTok(TK::Char, 0);
            }
            continue;
        }
        // A "^" at the very end of the text is a plain character.
        if (c != u'^' || i + 1 >= s.size()) {
            charTok(TK::Char, 0);
            continue;
        }
        const char16_t d = s[i + 1];
        switch (d) {
            case u'_':
                out.push_back({TK::Underline});
                i += 2;
                break;
            case u'-':
                out.push_back({TK::Strike});
                i += 2;
                break;
            case u'/':
                out.push_back({TK::Slant});
                i += 2;
                break;
            case u'#':
                out.push_back({TK::EndFx});
                i += 2;
                break;
            case u'*':
                literal = true;
                i += 2;
                break;
            case u'!':
            case u'\\':
            case u'&':
            case u'%': i += 2; break;
            case u'$':
                if (i + 2 < s.size() && s[i + 2] >= u'1' && s[i + 2] <= u'9') {
                    // A colour token covers no characters. Its n is the pen digit.
                    out.push_back({TK::Color, 0, 0, 0, 0, s[i + 2] - u'0'});
                    i += 3;
                } else {
                    charTok(TK::Char, 0);
                }
                break;
            case u'u':
            case u'd':
            case u'c':
            case u'o':
            case u'b':
            case u'B':
            case u'n':
            case u'w': {
                i += 2;
                if (i >= s.size()) break;  // a code at the very end has nothing to act on
                const bool small = d == u'u' || d == u'd' || d == u'c';
                Tok t{small ? TK::Small : TK::Over, d, i, CharUnits(s, i), 1, 0};
                // With "^w", two half-width characters in a row become one token with chars = 2.
                // For example, "^w12" overlays "12" as a single piece.
                if (d == u'w' && t.len == 1 && IsHalfWidthChar(s[i]) && i + 1 < s.size() && IsHalfWidthChar(s[i + 1])) {
                    t.len = 2;
                    t.chars = 2;
                }
                i += t.len;
                out.push_back(t);
                break;
            }
            default: charTok(TK::Char, 0); break;  // a lone "^" is an ordinary character
        }
    }
    return out;
}

bool TokHalf(std::u16string_view s, const Tok& t) { return t.len == 1 && IsHalfWidthChar(s[t.pos]); }

}  // namespace

// ---------------------------------------------------------------------------
// Eras and character widths

TJwEra JwEra(int32_t year, int32_t month, int32_t day, bool withReiwa) {
    // Packs the date as YYYYMMDD. For example, 2019-04-30 gives 20190430, which is 平成 31, and
    // 2019-05-01 gives 20190501 > 20190500, which is 令和 1. Before 1868-10-23 the era is empty.
    const int64_t d = int64_t{year} * 10000 + month * 100 + day;
    if (withReiwa && d > 20190500) return {u"令和", year - 2018};
    if (d >= 19890108) return {u"平成", year - 1988};
    if (d >= 19261225) return {u"昭和", year - 1925};
    if (d > 19120729) return {u"大正", year - 1911};
    if (d > 18681022) return {u"明治", year - 1867};
    return {};
}

// Printable ASCII and the half-width katakana block count as half width.
bool IsHalfWidthChar(char16_t c) { return (c >= 0x20 && c <= 0x7E) || (c >= 0xFF61 && c <= 0xFF9F); }

// ---------------------------------------------------------------------------
// Kind 1

bool CheckMojiExp1(std::u16string_view s) { return Parse(s).kind != V1::None; }

// Words are separated by single spaces, and n below 1 means word 1. "a b c" gives "b" for n = 2
// and the last word "c" for any n ≥ 3. An empty word returns the rest starting at its space, so
// word 2 of "a  b" is " b".
JwString GetStrNSpace(std::u16string_view f, int32_t n) {
    if (n < 1) n = 1;
    size_t start = 0;  // start of word k
    for (int32_t k = 1; k < n; ++k) {
        const size_t sp = f.find(u' ', start);
        if (sp == std::u16string_view::npos) {
            // Fewer than n - 1 spaces: the last word.
            return JwString(f.substr(start));
        }
        start = sp + 1;
    }
    const size_t end = f.find(u' ', start);
    if (end == std::u16string_view::npos) return JwString(f.substr(start));  // the last word
    if (end == start) return JwString(f.substr(end));                        // an empty word
    return JwString(f.substr(start, end - start));
}

JwString JwTextVariableValue(const TJwTextContext& ctx, int32_t g, std::u16string_view s) {
    const Parsed p = Parse(s);
    const std::u16string_view name = NameOf(ctx.filename);
    switch (p.kind) {
        case V1::None: return JwString(s);
        case V1::RefVar: {
            // A "%%" variable is replaced by its exact match in JwRefList. Otherwise it shows the
            // text after "%%", or "＿" when nothing follows.
            for (const TStr2List& e : JwRefList)
                if (e.s1 == s) return e.s2;
            const std::u16string_view rest = s.substr(2);
            return rest.empty() ? JwString(u"＿") : JwString(rest);
        }
        case V1::FullPath: return ctx.filename;
        case V1::Folder: return FolderUp(ctx.filename, p.n);
        case V1::Stem: return JwString(StemOf(name));
        case V1::StemWord: return GetStrNSpace(StemOf(name), static_cast<int32_t>(p.n));
        case V1::NameExt: return JwString(name);
        case V1::NameCols: return FirstColumns(name, p.n);
        case V1::MemoBoth:
            // An empty memo leaves the variable text visible unchanged. Two memos are joined with
            // a full-width space.
            if (ctx.memo1.empty() && ctx.memo2.empty()) return JwString(s);
            if (ctx.memo1.empty()) return ctx.memo2;
            if (ctx.memo2.empty()) return ctx.memo1;
            return ctx.memo1 + u"　" + ctx.memo2;
        case V1::Memo1: return ctx.memo1.empty() ? JwString(s) : ctx.memo1;
        case V1::Memo2: return ctx.memo2.empty() ? JwString(s) : ctx.memo2;
        case V1::ScaleSS:
        case V1::Scaless:
        case V1::ScaleSP:
        case V1::Scalesp: return ScaleValue(ctx, g, p.kind);
        case V1::DrawTime: {
            // The count is treated as seconds, and adding 30 rounds to the nearest minute. For
            // example, 3689 + 30 = 3719 gives "1 : 1".
            const int64_t t = int64_t{ctx.drawtime} + 30;
            return IntStr(static_cast<int32_t>(t / 3600)) + u" : " + IntStr(static_cast<int32_t>(t / 60 % 60));
        }
        case V1::Date: {
            const char16_t c = s[0];
            // "=" and "_" take the file's date, while "&", "%" and "$" take the current date.
            return DateValue(c, s.substr(1), (c == u'=' || c == u'_') ? ctx.filedate : ctx.nowdate);
        }
        case V1::Dots: return JwString(static_cast<size_t>(p.n), kHalfDot);
    }
    return JwString(s);
}

// Vertical text counts every character as a full width w. Horizontal text skips control characters
// and counts half-width characters as w/2, and the gap after a half-width character is d/2.
// Example: "Aあ" with w = 4 and d = 1 gives 2 + 0.5 + 4 = 6.5.
double JwMojiLength(std::u16string_view s, bool vertical, double w, double d) {
    if (vertical) {
        const int32_t n = CharCount(s);
        return n > 0 ? n * w + (n - 1) * d : 0.0;
    }
    double len = 0;
    bool first = true, prevHalf = false;
    for (size_t i = 0; i < s.size();) {
        const size_t u = CharUnits(s, i);
        const char16_t c = s[i];
        i += u;
        if (u == 1 && c < 0x20) continue;
        const bool half = u == 1 && IsHalfWidthChar(c);
        if (!first) len += prevHalf ? d / 2 : d;
        len += half ? w / 2 : w;
        prevHalf = half;
        first = false;
    }
    return len;
}

// ---------------------------------------------------------------------------
// Kind 2

bool CheckMojiExp2(std::u16string_view s) {
    // Text shorter than three characters is never treated as layout codes. A trailing dot alone is
    // enough to mark the text.
    if (s.size() < 3) return false;
    if (s.back() == kFullDot || s.back() == kHalfDot) return true;
    for (size_t i = 0; i + 1 < s.size(); ++i) {
        if (s[i] != u'^') continue;
        const char16_t d = s[i + 1];
        if (std::u16string_view(u"!/_-#\\&%*^udcowbBn123456789").find(d) != std::u16string_view::npos) return true;
        if (d == u'$' && i + 2 < s.size() && s[i + 2] >= u'1' && s[i + 2] <= u'9') return true;
    }
    return false;
}

JwString GetMojiExp2Str(int32_t fl, std::u16string_view s) {
    // w and d are 0 because only the remaining characters matter here. Bit 0 of fl clear means
    // horizontal.
    const Prepared p = Prepare(s, (fl & 1) == 0, 0, 0);
    JwString v;
    for (const Tok& t : Tokenize(p.s))
        if (t.k == TK::Char || t.k == TK::Small) v.append(p.s, t.pos, t.len);
    return v;
}

double GetMojiExp2Len(int32_t fl, double pw, double pd, std::u16string_view s) {
    const bool horizontal = (fl & 1) == 0;
    const Prepared p = Prepare(s, horizontal, pw, pd);
    double len = 0;
    bool first = true, prevHalf = false;
    for (const Tok& t : Tokenize(p.s)) {
        if (t.k != TK::Char && t.k != TK::Small) continue;
        // Half width is honoured only in horizontal text. Small characters are always half width.
        const bool half = horizontal && TokHalf(p.s, t);
        if (!first) len += prevHalf ? pd / 2 : pd;
        len += (t.k == TK::Small || half) ? pw / 2 : pw;
        prevHalf = half;
        first = false;
    }
    len += p.extra;
    // Each narrowing step removes half a width and half a gap, but the result never drops below
    // one width. Example: pw = 4, pd = 0, len 12 and "^2" give 12 - 2 × 2 = 8.
    if (p.narrow > 0) len = std::max(len - p.narrow * (pw / 2 + pd / 2), pw);
    return len;
}

// Lays out kind-2 text from (px1, py1) along the angle pa. Each character advances by pw with no
// gap, because the caller passes the averaged per-character width. Plain characters are collected
// into runs that become pieces. Small and overlay characters become pieces of their own, and
// underline and strike become rules.
void JwLayOutText(int32_t fl, double px1, double py1, double pw, double ph, double pa, std::u16string_view s,
                  std::vector<TJwTextPiece>& pieces, std::vector<TJwTextRule>& rules) {
    const bool vertical = (fl & 1) != 0;
    const bool baseSlant = !vertical && (fl & 2) != 0;
    const Prepared p = Prepare(s, !vertical, pw, 0);
    const std::u16string_view text = p.s;
    const double rad = pa * std::numbers::pi / 180;
    const double dx = std::cos(rad), dy = std::sin(rad);
    const double nx = -dy, ny = dx;  // across the base line, +90 degrees
    auto px = [&](double along, double across) { return px1 + along * dx + across * nx; };
    auto py = [&](double along, double across) { return py1 + along * dy + across * ny; };

    bool slant = baseSlant;
    int32_t pen = 0;
    double t = 0;             // current position along the base line
    double nextRunStart = 0;  // where the next run begins
    double runStart = 0;
    JwString run;
    bool ul = false, st = false;
    double ulStart = 0, stStart = 0;

    auto piece = [&](std::u16string_view str, double along, double across, double length, double w, double h, bool sl) {
        TJwTextPiece m;
        m.pen = pen;
        m.fl = (vertical ? 1 : 0) | (sl ? 2 : 0);
        m.x1 = px(along, across);
        m.y1 = py(along, across);
        m.x2 = px(along + length, across);
        m.y2 = py(along + length, across);
        m.w = w;
        m.h = h;
        m.a = pa;
        m.s.assign(str);
        pieces.push_back(std::move(m));
    };
    auto append = [&](std::u16string_view str) {
        if (run.empty()) runStart = nextRunStart;
        run.append(str);
    };
    // Ends the current run: at a break 0.1 width before the position (the
    // next run starts 0.1 width after it), at the end of the text at it.
    auto flushRun = [&](bool atEnd) {
        const double end = atEnd ? t : t - 0.1 * pw;
        // A run of no length, such as one between two codes in a row, produces no piece.
        if (!run.empty() && end - runStart > 1e-12) piece(run, runStart, 0, end - runStart, pw, ph, slant);
        run.clear();
        nextRunStart = atEnd ? t : t + 0.1 * pw;
    };
    auto line = [&](double from, double across) {
        // A rule of zero length is skipped.
        if (std::fabs(t - from) <= 1e-12) return;
        TJwTextRule l;
        l.pen = pen;
        l.x1 = px(from, across);
        l.y1 = py(from, across);
        l.x2 = px(t, across);
        l.y2 = py(t, across);
        rules.push_back(l);
    };
    auto emitLines = [&](bool restart) {
        // The underline is drawn 0.1 of the height below the base line, and the strike-through at
        // half the height.
        if (ul) line(ulStart, -0.1 * ph);
        if (st) line(stStart, 0.5 * ph);
        if (restart) ulStart = stStart = t;
    };

    for (const Tok& k : Tokenize(text)) {
        const std::u16string_view ch = text.substr(k.pos, k.len);
        switch (k.k) {
            case TK::Char:
                append(ch);
                t += pw;
                break;
            case TK::Small: {
                double along, across;
                if (!vertical) {
                    // Horizontal small characters start a quarter width into the slot and are
                    // raised by half ("u"), a quarter ("c") or none ("d") of the height.
                    along = t + pw / 4;
                    across = k.sub == u'u' ? ph / 2 : (k.sub == u'c' ? ph / 4 : 0);
                } else {
                    along = t - pw + (k.sub == u'c' ? pw / 4 : (k.sub == u'd' ? pw / 2 : 0));
                    across = ph;
                }
                piece(ch, along, across, pw / 2, pw / 2, ph / 2, slant);
                // A space fills the small character's slot in the run, so later characters keep
                // their positions.
                append(u" ");
                t += pw;
                break;
            }
            // An overlay does not advance t. It is drawn back over the character before it,
            // starting back × pw before the current position.
            case TK::Over: {
                double back = 1, size = 1, raise = 0;
                switch (k.sub) {
                    case u'o': back = 0.6; break;
                    case u'b': back = 0.8; break;
                    case u'B': back = 1.0; break;
                    case u'n': back = 0.75, size = 0.5, raise = 0.25; break;
                    // "^w" starts 0.9 width back when it covers two characters and 0.7 when it
                    // covers one, at 0.4 size.
                    default: back = k.chars == 2 ? 0.9 : 0.7, size = 0.4, raise = 0.3; break;  // w
                }
                const double across = vertical ? 0 : raise * ph;
                piece(ch, t - back * pw, across, size * pw * k.chars, size * pw, size * ph, slant);
                break;
            }
            case TK::Underline:
                flushRun(false);
                if (!ul) {
                    ul = true;
                    ulStart = t;
                }
                break;
            case TK::Strike:
                flushRun(false);
                if (!st) {
                    st = true;
                    stStart = t;
                }
                break;
            case TK::Slant:
                // Slanting applies only to horizontal text, and only when the text is not already
                // slanted.
                if (vertical || slant) break;
                flushRun(false);
                slant = true;
                break;
            case TK::EndFx:
                flushRun(false);
                emitLines(false);
                // Ends underline, strike and slant together. The slant returns to what fl set.
                ul = st = false;
                slant = baseSlant;
                break;
            case TK::Color:
                flushRun(false);
                // The lines are drawn before the pen changes, so the text up to here keeps the old
                // colour, and new lines start at t in the new pen.
                emitLines(true);
                pen = static_cast<int32_t>(k.n);
                break;
        }
    }
    // The last run ends exactly at t, with no 0.1-width break.
    flushRun(true);
    emitLines(false);
}

// ---------------------------------------------------------------------------
// The text adder

bool JwExpandText(const TJwTextContext& ctx, int32_t g, int32_t fl, double px1, double py1, double px2, double py2,
                  double pw, double ph, double pd, double pa, const JwString& ps, const JwTextPieceFn& piece,
                  const JwTextRuleFn& rule) {
    // Produces a single piece that runs from (px1, py1) to the given end point.
    auto whole = [&](JwString s, double x2, double y2) {
        TJwTextPiece p;
        p.fl = fl;
        p.x1 = px1, p.y1 = py1, p.x2 = x2, p.y2 = y2;
        p.w = pw, p.h = ph, p.d = pd, p.a = pa;
        p.s = std::move(s);
        return piece(p);
    };
    // Variables are tested first, so text that matches both kinds is expanded as a variable.
    if (ctx.flag1 && CheckMojiExp1(ps)) {
        JwString v = JwTextVariableValue(ctx, g, ps);
        // The length is measured before the cut at the first "･", so the end point includes the
        // dots' width. A value that starts with a dot keeps all of its text.
        const double len = JwMojiLength(v, (fl & 1) != 0, pw, pd);
        const size_t dot = v.find(kHalfDot);
        if (dot != JwString::npos && dot > 0) v.resize(dot);
        const double rad = pa * std::numbers::pi / 180;
        return whole(std::move(v), px1 + len * std::cos(rad), py1 + len * std::sin(rad));
    }
    if (ctx.flag2 && CheckMojiExp2(ps)) {
        const JwString v = GetMojiExp2Str(fl, ps);
        const int32_t n = CharCount(v);
        // Text with no visible characters is drawn as given.
        if (n == 0) return whole(ps, px2, py2);
        // The average width per character keeps the laid-out span equal to the measured length.
        // Example: a length of 30 over 6 characters gives cw = 5.
        const double cw = GetMojiExp2Len(fl, pw, pd, ps) / n;
        std::vector<TJwTextPiece> pieces;
        std::vector<TJwTextRule> rules;
        JwLayOutText(fl, px1, py1, cw, ph, pa, ps, pieces, rules);
        // Rules are passed to the callback before the pieces.
        for (const TJwTextRule& r : rules) rule(r);
        for (const TJwTextPiece& p : pieces) piece(p);
        return true;
    }
    return whole(ps, px2, py2);
}

// ---------------------------------------------------------------------------
// The context of a drawing

TJwTextContext JwTextContextOf(const TJwwData& jw) {
    TJwTextContext c;
    // The memo is split into its first line and the rest.
    TJwMemoLines memo = JwSplitMemo(jw.Enthd.strMemo, TJwMemoBreak::Any);
    c.memo1 = std::move(memo.first);
    c.memo2 = std::move(memo.rest);
    // One scale per group for 16 groups. A group missing from the drawing gets 1.0.
    for (size_t g = 0; g < 16; ++g) c.scale[g] = g < jw.EntLgrp.size() ? jw.EntLgrp[g].adScale : 1.0;
    c.filename = JwFileName;
    c.filedate = JwFileDateDays(JwFileName);
    c.nowdate = JwNowDays();
    c.drawtime = jw.Enthd.lnDrawTime;
    c.prtscale = jw.Enthd.dPrtBairitsu;
    return c;
}

}  // namespace jw

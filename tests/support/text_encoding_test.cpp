// Code page 932 (as Windows maps it), UTF-16LE and UTF-8 conversions.
#include <gtest/gtest.h>

#include "support/text_encoding.h"

namespace jw {
namespace {

// Builds a Bytes buffer from int literals so the tables can write byte values such as 0x82 without
// casts; each value is narrowed to uint8_t, so anything above 255 would wrap.
Bytes B(std::initializer_list<int> v) {
    Bytes b;
    for (int x : v) b.push_back(static_cast<uint8_t>(x));
    return b;
}

// One UTF-16 code unit, the code page 932 bytes expected for it, and a label that SCOPED_TRACE
// prints when a check fails.
struct CodeCase {
    char16_t unit;
    Bytes bytes;
    const char* what;
};

// Characters with one code page 932 code: both directions.
TEST(Cp932, RoundTrip) {
    const CodeCase cases[] = {
        {u'A', B({0x41}), "ASCII"},
        {u'\\', B({0x5C}), "backslash stays a backslash"},
        {u'~', B({0x7E}), "tilde stays a tilde"},
        {0xFF61, B({0xA1}), "first half-width katakana"},
        {0xFF71, B({0xB1}), "half-width A"},
        {0xFF9F, B({0xDF}), "last half-width katakana"},
        {0x3042, B({0x82, 0xA0}), "hiragana A"},
        {0x6F22, B({0x8A, 0xBF}), "kanji"},
        {0x2460, B({0x87, 0x40}), "NEC row 13: circled 1"},
        {0x2160, B({0x87, 0x54}), "NEC row 13: Roman I (not the IBM FA4A)"},
        {0x3231, B({0x87, 0x8A}), "NEC row 13: parenthesised kabu (not FA58)"},
        {0x2170, B({0xFA, 0x40}), "IBM extension: small Roman i (not the NEC-selected EEEF)"},
        {0x7E8A, B({0xFA, 0x5C}), "IBM extension kanji (not the NEC-selected ED40)"},
        {0xFFE2, B({0x81, 0xCA}), "full-width not sign (not FA54)"},
        {0x2235, B({0x81, 0xE6}), "because (not 879A or FA5B)"},
        {0x2252, B({0x81, 0xE0}), "approximately equal (not 8790)"},
        {0xFF3C, B({0x81, 0x5F}), "full-width backslash"},
        {0xFF5E, B({0x81, 0x60}), "full-width tilde"},
        {0x2225, B({0x81, 0x61}), "parallel"},
        {0xFF0D, B({0x81, 0x7C}), "full-width hyphen-minus"},
        {0x2015, B({0x81, 0x5C}), "horizontal bar"},
        {0xE000, B({0xF0, 0x40}), "first user-defined character"},
        {0x0080, B({0x80}), "Windows single byte 0x80"},
        {0xF8F0, B({0xA0}), "Windows single byte 0xA0"},
        {0xF8F1, B({0xFD}), "Windows single byte 0xFD"},
        {0xF8F3, B({0xFF}), "Windows single byte 0xFF"},
    };
    // Each case is checked three ways: encoding, decoding, and AnsiLen, which counts encoded bytes
    // rather than characters, so hiragana A gives 2 and ASCII gives 1.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The count-then-character constructor, so the string holds exactly one unit even for
        // U+0080 or private-use values.
        const JwString s(1, c.unit);
        EXPECT_EQ(AnsiBytes(s), c.bytes);
        EXPECT_EQ(AnsiBytesStr(c.bytes), s);
        EXPECT_EQ(AnsiLen(s), static_cast<int32_t>(c.bytes.size()));
    }
}

// Second codes of a character decode to it; encoding picks the code above.
TEST(Cp932, DuplicateCodesDecode) {
    // Each code here decodes to a unit that RoundTrip already pairs with another code, so only
    // decoding is checked; encoding that unit gives the RoundTrip code, e.g. ED 40 decodes to
    // U+7E8A but U+7E8A encodes to FA 5C.
    const CodeCase cases[] = {
        {0x7E8A, B({0xED, 0x40}), "NEC-selected IBM extension"},
        {0x2170, B({0xEE, 0xEF}), "NEC-selected small Roman i"},
        {0xFFE2, B({0xFA, 0x54}), "IBM not sign"},
        {0x2252, B({0x87, 0x90}), "NEC approximately equal"},
        {0x2160, B({0xFA, 0x4A}), "IBM Roman I"},
        {0x3231, B({0xFA, 0x58}), "IBM parenthesised kabu"},
        {0x2235, B({0xFA, 0x5B}), "IBM because"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(AnsiBytesStr(c.bytes), JwString(1, c.unit));
    }
}

// Characters outside the code page that the converter maps to a look-alike
// (glibc's CP932 best fit), and characters that become "?".
TEST(Cp932, EncodeOnlyAndUnrepresentable) {
    // Only encoding is checked, because decoding the produced bytes gives a different unit, e.g.
    // 0x5C decodes to a backslash in RoundTrip, not to the yen sign.
    const CodeCase cases[] = {
        {0x00A5, B({0x5C}), "yen sign -> backslash byte"},
        {0x203E, B({0x7E}), "overline -> tilde byte"},
        {0x2014, B({0x81, 0x5C}), "em dash -> horizontal bar"},
        {0x301C, B({0x81, 0x60}), "wave dash -> full-width tilde"},
        {0x2016, B({0x81, 0x61}), "double vertical line -> parallel"},
        {0x2212, B({0x81, 0x7C}), "minus sign -> full-width hyphen-minus"},
        {0x00AC, B({0x81, 0xCA}), "not sign -> full-width not sign"},
        {0x00E9, B({'?'}), "e acute"},
        {0x20AC, B({'?'}), "euro sign"},
        {0xD800, B({'?'}), "lone high surrogate"},
        {0xDC00, B({'?'}), "lone low surrogate"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(AnsiBytes(JwString(1, c.unit)), c.bytes);
    }
    // U+1F600 is two UTF-16 units, but the expected output has a single "?", so the surrogate pair
    // is replaced as one character and AnsiLen gives 3 bytes, not 4.
    EXPECT_EQ(AnsiBytes(u"a\U0001F600b"), B({'a', '?', 'b'}));  // a pair is one "?"
    EXPECT_EQ(AnsiLen(u"a\U0001F600b"), 3);
}

// The full decode keeps embedded zeros and shows how undecodable bytes are replaced with U+30FB,
// either the whole pair or only the lead byte, depending on the trail.
TEST(Cp932, UndecodableBytes) {
    const struct {
        Bytes bytes;
        JwString full;
        const char* what;
    } cases[] = {
        {B({0x85, 0x40, 0x41}), u"\u30FBA", "undefined double-byte code: both bytes"},
        {B({0x81, 0x7F, 0x41}), u"\u30FBA", "invalid trail 0x7F: both bytes"},
        {B({0x81, 0xFD, 0x41}), u"\u30FBA", "invalid trail 0xFD: both bytes"},
        {B({0x81, 0x20, 0x41}), u"\u30FB A", "trail below 0x40: only the lead byte"},
        {B({0x41, 0x82}), u"A", "lead byte at the very end is dropped"},
        {B({0x82, 0x00, 0x41}), JwString(u"\u30FB\0A", 3), "zero after a lead byte"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(AnsiBytesStrFull(c.bytes.data(), c.bytes.size()), c.full);
        // find returns npos when there is no zero, and substr(0, npos) keeps the whole string, so
        // for most cases AnsiBytesStr must equal the full decode; the last case must stop before
        // the zero.
        EXPECT_EQ(AnsiBytesStr(c.bytes), c.full.substr(0, c.full.find(u'\0')));
    }
}

// Decoding and AnsiLen stop at the first zero, but AnsiBytes encodes the whole string, zeros and
// the text after them included.
TEST(Cp932, ZeroBytesEndTheText) {
    EXPECT_EQ(AnsiBytesStr(B({'A', 'B', 0, 0, 0})), u"AB");
    EXPECT_EQ(AnsiBytesStr(B({0, 'A'})), u"");
    EXPECT_EQ(AnsiBytesStr(nullptr, 0), u"");
    EXPECT_EQ(AnsiLen(JwString(u"A\0\u3042", 3)), 1);
    EXPECT_EQ(AnsiLen(u"A\u3042"), 3);
    EXPECT_EQ(AnsiBytes(JwString(u"A\0B", 3)), B({'A', 0, 'B'}));
    // ZeroLen counts the bytes before the first zero, or all of them when there is none, and gives
    // 0 for an empty buffer.
    EXPECT_EQ(ZeroLen(B({'a', 'b', 0, 'c'})), 2);
    EXPECT_EQ(ZeroLen(B({'a', 'b'})), 2);
    EXPECT_EQ(ZeroLen(Bytes()), 0);
}

// AnsiAppend adds to the end and keeps what the buffer already held, so repeated calls concatenate
// in call order.
TEST(Cp932, AppendAddsToTheBuffer) {
    Bytes out = B({'x'});
    AnsiAppend(u"\u3042", out);
    AnsiAppend(u"y", out);
    EXPECT_EQ(out, B({'x', 0x82, 0xA0, 'y'}));
}

TEST(Cp932, LeadBytes) {
    for (int b = 0; b < 256; ++b) {
        // Lead bytes are 0x81-0x9F and 0xE0-0xFC; 0xA0-0xDF are single bytes (half-width katakana
        // in RoundTrip), and 0x80, 0xFD-0xFF are single bytes as well.
        const bool lead = (b >= 0x81 && b <= 0x9F) || (b >= 0xE0 && b <= 0xFC);
        EXPECT_EQ(AnsiLeadByte(static_cast<uint8_t>(b)), lead) << std::hex << b;
    }
}

// Every defined double-byte code decodes to a character whose encoding
// decodes to that same character (the tables agree with each other).
TEST(Cp932, TablesAreConsistent) {
    // Counts pairs that decode to something other than U+30FB, the replacement UndecodableBytes
    // shows for undefined codes.
    int defined = 0;
    for (int lead = 0x81; lead <= 0xFC; ++lead) {
        // Jumps over 0xA0-0xDF, which are single-byte codes; the body then runs with lead 0xE0,
        // and the next ++lead gives 0xE1.
        if (lead == 0xA0) lead = 0xE0;  // single-byte range
        for (int trail = 0x40; trail <= 0xFC; ++trail) {
            const uint8_t pair[2] = {static_cast<uint8_t>(lead), static_cast<uint8_t>(trail)};
            JwString s = AnsiBytesStr(pair, 2);
            // Every trail in 0x40-0xFC yields one unit, even an invalid one such as 0x7F, which
            // becomes a single U+30FB; ASSERT stops at the first pair that does not, since s[0]
            // would be meaningless.
            ASSERT_EQ(s.size(), 1u);
            if (s[0] == 0x30FB) continue;
            ++defined;
            // Compares decoded text, not bytes, because a duplicate code such as ED 40 encodes to
            // its other code FA 5C.
            EXPECT_EQ(AnsiBytesStr(AnsiBytes(s)), s) << std::hex << lead << trail;
        }
    }
    EXPECT_GT(defined, 7000);  // JIS X 0208, NEC and IBM extensions, user-defined area
}

// UTF-16LE writes the low byte first: U+3042 becomes 42 30.
TEST(Wide, BytesBothWays) {
    EXPECT_EQ(WideBytes(u"A\u3042"), B({0x41, 0, 0x42, 0x30}));
    EXPECT_EQ(WideBytesStr(B({0x41, 0, 0x42, 0x30})), u"A\u3042");
    // Two zero bytes form a zero unit, which ends the text, so the B after it is not read.
    EXPECT_EQ(WideBytesStr(B({0x41, 0, 0, 0, 0x42, 0})), u"A");
    EXPECT_EQ(WideBytesStr(B({0x41, 0, 0x42})), u"A");  // odd last byte ignored
    // The bytes form a surrogate pair, D83D DE00, which decodes to one supplementary character.
    EXPECT_EQ(WideBytesStr(B({0x3D, 0xD8, 0x00, 0xDE})), u"\U0001F600");
}

TEST(Utf8, BothWays) {
    const JwString s = u"a\u00E9\u3042\U0001F600";
    const Bytes b = B({'a', 0xC3, 0xA9, 0xE3, 0x81, 0x82, 0xF0, 0x9F, 0x98, 0x80});
    EXPECT_EQ(Utf8Bytes(s), b);
    EXPECT_EQ(ToUtf8(s), std::string(b.begin(), b.end()));
    EXPECT_EQ(FromUtf8(std::string(b.begin(), b.end())), s);
    // Unpaired surrogates cannot be UTF-8, so they are written as U+FFFD.
    EXPECT_EQ(Utf8Bytes(JwString(1, 0xD800)), B({0xEF, 0xBF, 0xBD}));  // lone surrogate
    // The literal is split because "\xFFb" would be read as one hex escape that takes the b as a
    // digit.
    EXPECT_EQ(FromUtf8("a\xFF"
                       "b"),
              u"a\uFFFDb");
    // Each byte of the encoded surrogate gives its own U+FFFD, while the cut-off sequence below
    // gives a single one.
    EXPECT_EQ(FromUtf8("\xED\xA0\x80"), u"\uFFFD\uFFFD\uFFFD");  // encoded surrogate
    EXPECT_EQ(FromUtf8("\xE3\x81"), u"\uFFFD");                  // truncated
}

TEST(Utf8, AppendAddsToTheBuffer) {
    Bytes bytes = B({'x'});
    std::string text = "x";
    // Appends to a Bytes buffer and to a std::string side by side; the second string checks that
    // its surrogate pair becomes one four-byte sequence rather than two replacements.
    for (std::u16string_view s : {std::u16string_view(u"\u00E9"), std::u16string_view(u"\U0001F600y")}) {
        Utf8Append(s, bytes);
        Utf8Append(s, text);
    }
    EXPECT_EQ(bytes, B({'x', 0xC3, 0xA9, 0xF0, 0x9F, 0x98, 0x80, 'y'}));
    EXPECT_EQ(text, std::string(bytes.begin(), bytes.end()));
}

// Control characters and broken UTF-8 in a message are written as escapes;
// every other character, a backslash included, stays as it is.
TEST(EscapeControls, OnlyWhatCouldActOnATerminal) {
    // Escapes use uppercase hex; tab, LF and CR get short forms; bytes that are not valid UTF-8
    // are escaped one by one, while a valid four-byte sequence passes unchanged.
    const std::pair<std::string, std::string> cases[] = {
        {"plain.jww", "plain.jww"},
        {"\u56f3\u9762 a\\b.jww", "\u56f3\u9762 a\\b.jww"},
        {"a\x1b[2Jb", "a\\x1B[2Jb"},
        {"bell\x07", "bell\\x07"},
        {"tab\tlf\ncr\r", "tab\\tlf\\ncr\\r"},
        {"del\x7f", "del\\x7F"},
        {"csi\xc2\x9b", "csi\\xC2\\x9B"},  // U+009B, the terminal's one-character escape
        {"raw\x9b", "raw\\x9B"},           // not UTF-8 at all
        {"cut\xe3\x81", "cut\\xE3\\x81"},
        {"\xf0\x9f\x98\x80", "\xf0\x9f\x98\x80"},
    };
    // Streaming the input into the failure message shows which case failed.
    for (const auto& [in, out] : cases) EXPECT_EQ(EscapeControls(in), out) << in;
}

}  // namespace
}  // namespace jw

namespace jw {
namespace {

// File names: any bytes go through text and back unchanged; valid UTF-8 is
// decoded as usual; the kept bytes show as "\x93" and read back from there.
TEST(NativeBytes, EveryNameRoundTrips) {
    // The cases cover invalid UTF-8, a lone continuation byte, a cut-off sequence and an embedded
    // zero; the last string is built with an explicit length so the zero stays in it.
    const std::string cases[] = {
        "plain.jww",
        "図面.jww",
        "\x90\x7D\x96\xCA.jww",
        "\xFF\xFE",
        "\xED\xA0\x80",  // an encoded surrogate
        "\xF0\x90\x80\x80 \x80",
        "a\xC3",
        std::string("\x00\x01", 2),
    };
    for (const std::string& bytes : cases) {
        SCOPED_TRACE(bytes);
        // Two round trips: native bytes to text and back, and text to its shown, escaped form and
        // back.
        EXPECT_EQ(ToNativeBytes(FromNativeBytes(bytes)), bytes);
        EXPECT_EQ(FileNameFromShown(ShownFileName(FromNativeBytes(bytes))), FromNativeBytes(bytes));
    }
    // Exhaustive over all 65536 two-byte names; ASSERT stops at the first mismatch instead of
    // reporting thousands.
    for (int a = 0; a < 256; ++a)
        for (int b = 0; b < 256; ++b) {
            const std::string bytes{static_cast<char>(a), static_cast<char>(b)};
            ASSERT_EQ(ToNativeBytes(FromNativeBytes(bytes)), bytes) << a << " " << b;
        }
    EXPECT_EQ(FromNativeBytes("図面.jww"), u"図面.jww");
    // The undecodable byte 0x90 is held as the lone surrogate U+DC90, while the following 0x7D is
    // valid ASCII and decodes to "}".
    EXPECT_EQ(FromNativeBytes("\x90\x7D"), JwString(u"\xDC90}"));
    EXPECT_EQ(ShownFileName(FromNativeBytes("/a/\x90\x7D\x96\xCA.jww")), u"/a/\\x90}\\x96\\xCA.jww");
    // Lowercase hex digits in an escape are accepted as well.
    EXPECT_EQ(ToNativeBytes(FileNameFromShown(u"/a/\\x90}\\x96\\xca.jww")), "/a/\x90}\x96\xCA.jww");
    // Escapes of ASCII bytes are left as written; a pair stays a pair.
    EXPECT_EQ(FileNameFromShown(u"a\\x41\\x8"), u"a\\x41\\x8");
    // A valid supplementary character converts back as ordinary four-byte UTF-8.
    EXPECT_EQ(ToNativeBytes(u"\U00010080"), "\xF0\x90\x82\x80");
}

}  // namespace
}  // namespace jw

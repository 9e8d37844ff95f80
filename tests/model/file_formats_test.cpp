// The format table: kinds by extension and the nine versions.
#include <gtest/gtest.h>

#include <string>

#include "model/file_formats.h"

namespace jw {
namespace {

// Only the final extension counts, in any letter case. "x.jww.bak" and "dir.jww/file" end in
// something else, and a bare "jww" has no extension.
TEST(FileFormats, KindByExtensionInAnyLetterCase) {
    const struct {
        const char16_t* path;
        JwFileKind kind;
    } cases[] = {
        {u"/d/plan.jww", JwFileKind::Jww},
        {u"PLAN.JWW", JwFileKind::Jww},
        {u"a.b/part.Jws", JwFileKind::Jws},
        {u"old.JWC", JwFileKind::Jwc},
        {u"sym.jwk", JwFileKind::Jwk},
        {u"x.jww.bak", JwFileKind::Unsupported},
        {u"notes.txt", JwFileKind::Unsupported},
        {u"jww", JwFileKind::Unsupported},
        {u"dir.jww/file", JwFileKind::Unsupported},
        {u"", JwFileKind::Unsupported},
    };
    // Streams the failing case's index.
    for (const auto& c : cases) EXPECT_EQ(FileKindOf(c.path), c.kind) << (&c - cases);
    // Round trip: appending each supported kind's extension to "f" maps back to that same kind.
    for (JwFileKind k : {JwFileKind::Jww, JwFileKind::Jws, JwFileKind::Jwc, JwFileKind::Jwk})
        EXPECT_EQ(FileKindOf(u"f" + KindExtension(k)), k);
    EXPECT_EQ(KindExtension(JwFileKind::Unsupported), u"");
    EXPECT_TRUE(KindHasVersions(JwFileKind::Jww));
    EXPECT_TRUE(KindHasVersions(JwFileKind::Jws));
    EXPECT_FALSE(KindHasVersions(JwFileKind::Jwc));
    EXPECT_FALSE(KindHasVersions(JwFileKind::Jwk));
}

// Each text is its version number divided by 100 with two decimals, in
// ascending order from 2.20 to 7.00.
TEST(FileFormats, NineVersionsAndTheirTexts) {
    // Starting at 0 means the first version only has to be positive. The strict increase checked
    // below also rules out duplicate versions.
    int32_t previous = 0;
    for (const JwFormatVersion& v : kJwFormatVersions) {
        EXPECT_GT(v.ver, previous);
        // For example, 220 becomes "2" + "." + "2" + "0", giving "2.20", and 700 becomes "7.00".
        const std::string want =
            std::to_string(v.ver / 100) + "." + std::to_string(v.ver % 100 / 10) + std::to_string(v.ver % 10);
        EXPECT_EQ(std::string(v.text), want);
        previous = v.ver;
    }
    EXPECT_EQ(kJwFormatVersions.front().ver, 220);
    EXPECT_EQ(kJwFormatVersions.back().ver, 700);
}

}  // namespace
}  // namespace jw

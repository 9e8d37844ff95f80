// The memo's two lines: the readers end the first line at CR LF only, the
// text-variable context also at a lone CR or LF.
#include <gtest/gtest.h>

#include "model/memo.h"

namespace jw {
namespace {

struct MemoCase {
    const char16_t* memo;
    TJwMemoBreak breaks;
    const char16_t* first;
    const char16_t* rest;
    bool broken;
};

TEST(Memo, SplitsAtItsFirstBreak) {
    const MemoCase cases[] = {
        {u"A", TJwMemoBreak::Any, u"A", u"", false},
        {u"", TJwMemoBreak::CrLf, u"", u"", false},
        {u"A\r\nB\r\nC", TJwMemoBreak::CrLf, u"A", u"B\r\nC", true},
        {u"A\r\nB\r\nC", TJwMemoBreak::Any, u"A", u"B\r\nC", true},
        {u"A\rB", TJwMemoBreak::CrLf, u"A\rB", u"", false},
        {u"A\rB", TJwMemoBreak::Any, u"A", u"B", true},
        {u"A\nB", TJwMemoBreak::CrLf, u"A\nB", u"", false},
        {u"A\nB\rC", TJwMemoBreak::Any, u"A", u"B\rC", true},
        // A CR LF anywhere wins over an earlier lone CR or LF.
        {u"A\rB\r\nC", TJwMemoBreak::Any, u"A\rB", u"C", true},
        {u"A\nB\r\nC", TJwMemoBreak::CrLf, u"A\nB", u"C", true},
        {u"A\r\n", TJwMemoBreak::CrLf, u"A", u"", true},
    };
    for (const MemoCase& c : cases) {
        const TJwMemoLines m = JwSplitMemo(c.memo, c.breaks);
        SCOPED_TRACE(testing::Message() << "case " << (&c - cases));
        EXPECT_EQ(m.first, c.first);
        EXPECT_EQ(m.rest, c.rest);
        EXPECT_EQ(m.broken, c.broken);
    }
}

}  // namespace
}  // namespace jw

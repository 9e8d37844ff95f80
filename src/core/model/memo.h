// The memo of a drawing as two lines: the text variables "%m1" and "%m2"
// stand for the memo up to its first line break and the rest after it.
#pragma once

#include <string>
#include <string_view>

namespace jw {

using JwString = std::u16string;

// Which breaks end the memo's first line: only CR LF (what the readers
// publish as JwMemo1 and JwMemo2), or CR LF and, in a memo without one, the
// first lone CR or LF (the export's text-variable context).
enum class TJwMemoBreak { CrLf, Any };

struct TJwMemoLines {
    JwString first;  // the whole memo when it has no break
    JwString rest;   // empty when it has no break
    bool broken = false;
};
TJwMemoLines JwSplitMemo(std::u16string_view memo, TJwMemoBreak breaks);

}  // namespace jw

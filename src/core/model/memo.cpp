/*
 * Splits a memo at its first line break into the first line and the rest.
 */
#include "model/memo.h"

namespace jw {

TJwMemoLines JwSplitMemo(std::u16string_view memo, TJwMemoBreak breaks) {
    size_t at = memo.find(u"\r\n");
    size_t len = 2;
    // A lone CR or LF counts only when the memo holds no CR LF at all.
    if (at == std::u16string_view::npos && breaks == TJwMemoBreak::Any) {
        at = memo.find_first_of(u"\r\n");
        len = 1;
    }
    if (at == std::u16string_view::npos) return {JwString(memo), JwString(), false};
    return {JwString(memo.substr(0, at)), JwString(memo.substr(at + len)), true};
}

}  // namespace jw

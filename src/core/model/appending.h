// How the construction operations (construction.cpp) append records: the
// arrays grow in steps and keep their order list and counts consistent, and
// no exception reaches a caller.
#pragma once

#include <algorithm>
#include <climits>
#include <cstddef>
#include <cstdint>
#include <exception>
#include <utility>
#include <vector>

#include "model/jw_data.h"

namespace jw::appending {

// Spare room of the arrays: drawing arrays grow in blocks of 1000 entries,
// the arrays of a block definition in blocks of 500.
constexpr int32_t kDrawingStep = 1000;
constexpr int32_t kDefinitionStep = 500;

// Makes v long enough for count entries, growing it to the next multiple of
// step. False when memory runs out.
template <class T>
bool RoomFor(std::vector<T>& v, int32_t count, int32_t step) {
    if (static_cast<std::size_t>(count) <= v.size()) return true;
    try {
        v.resize((static_cast<std::size_t>(count - 1) / static_cast<std::size_t>(step) + 1) *
                 static_cast<std::size_t>(step));
    } catch (const std::exception&) {
        return false;
    }
    return true;
}

// Appends rec to arr (count) and its entry to the order list (orderN). Both
// counts go back when either array cannot grow.
template <class T>
bool Append(std::vector<TEntJwwNo>& order, int32_t& orderN, int kind, std::vector<T>& arr, int32_t& count, T&& rec,
            int32_t step) {
    if (count < 0 || orderN < 0 || count == INT32_MAX || orderN == INT32_MAX) return false;
    ++count;
    if (!RoomFor(arr, count, step)) {
        --count;
        return false;
    }
    arr[static_cast<std::size_t>(count - 1)] = std::move(rec);
    ++orderN;
    if (!RoomFor(order, orderN, step)) {
        --orderN;
        --count;
        return false;
    }
    order[static_cast<std::size_t>(orderN - 1)] = TEntJwwNo{kind, count - 1};
    return true;
}

template <class T>
bool AppendToDrawing(TJwEntities& m, int kind, std::vector<T>& arr, int32_t& count, T&& rec) {
    return Append(m.EntNo, m.Hd().n1, kind, arr, count, std::move(rec), kDrawingStep);
}

template <class T>
bool AppendToDef(TEntJwwBlockDef& d, int kind, std::vector<T>& arr, int32_t& count, T&& rec) {
    return Append(d.mNo, d.N, kind, arr, count, std::move(rec), kDefinitionStep);
}

inline bool ValidDefIndex(const TJwEntities& m, int32_t bdn) {
    return bdn >= 0 && bdn < m.EntBlockDefN && static_cast<std::size_t>(bdn) < m.EntBlockDef.size();
}

// Runs an operation so that no exception (a failed string allocation while a
// record is built) reaches the caller.
template <class F>
bool NoThrow(F&& f) noexcept {
    try {
        return f();
    } catch (...) {
        return false;
    }
}

// Shortens v to count entries and releases the spare room.
template <class T>
void Trim(std::vector<T>& v, int32_t count) {
    v.resize(static_cast<std::size_t>(std::max(count, 0)));
    v.shrink_to_fit();
}

inline void TrimDef(TEntJwwBlockDef& d) {
    Trim(d.mNo, d.N);
    Trim(d.mLine, d.mLineN);
    Trim(d.mEnko, d.mEnkoN);
    Trim(d.mTen, d.mTenN);
    Trim(d.mMoji, d.mMojiN);
    Trim(d.mSunpo, d.mSunpoN);
    Trim(d.mSolid, d.mSolidN);
    Trim(d.mBlock, d.mBlockN);
}

// Makes v at least count entries long (never shorter).
template <class T>
void AtLeast(std::vector<T>& v, int32_t count) {
    if (count > 0 && static_cast<std::size_t>(count) > v.size()) v.resize(static_cast<std::size_t>(count));
}

// Appends the record build() makes to the drawing's arrays arr / count.
template <class T, class Build>
bool AddToDrawing(TJwEntities& m, int kind, std::vector<T>& arr, int32_t& count, Build&& build) {
    return NoThrow([&] { return AppendToDrawing(m, kind, arr, count, build()); });
}

// Appends the record build() makes to the arrays arr / count of block
// definition bdn (an index into EntBlockDef); false for an invalid index.
template <class T, class Build>
bool AppendToDefinition(TJwEntities& m, int32_t bdn, int kind, std::vector<T> TEntJwwBlockDef::*arr,
                        int32_t TEntJwwBlockDef::*count, Build&& build) {
    if (!ValidDefIndex(m, bdn)) return false;
    return NoThrow([&] {
        TEntJwwBlockDef& d = m.EntBlockDef[static_cast<std::size_t>(bdn)];
        return AppendToDef(d, kind, d.*arr, d.*count, build());
    });
}

}  // namespace jw::appending

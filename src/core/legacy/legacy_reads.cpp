// The entity records and string area of JWC drawings and JWK figures, and the
// identification check of both (see legacy_reads.h).
#include "legacy/legacy_reads.h"

#include "legacy/legacy_records.h"

#include "support/text_encoding.h"

namespace jw::legacy {

namespace {

// Reads count records of recSize bytes, each walked by walk into the next
// element of out.
template <class Rec, class Walk>
void ReadRecords(ByteCursor& cur, int32_t count, size_t recSize, const char* what, std::optional<float> unit,
                 bool segmented, std::vector<Rec>& out, int32_t& n, Walk walk) {
    // Large enough for the biggest record: an arc takes 32 bytes, and lines, points and texts take
    // fewer.
    uint8_t rec[32];
    // Sized by what the rest of the file can hold, so a huge count read from a header allocates no
    // more than the file could fill.
    out.resize(cur.Capacity(count, recSize));
    for (int32_t i = 0; i < count; ++i) {
        TakeRecord(cur, rec, recSize, what, i, count);
        // A fresh reading per record, so every walk starts at byte 0 of rec.
        RecordReading io(rec, unit, segmented);
        walk(io, out[static_cast<size_t>(i)]);
        // Counted only after the walk, so when TakeRecord fails n is the number of filled records,
        // and ParseFile trims the arrays to it.
        ++n;
    }
}

}  // namespace

void ReadLineRecords(ByteCursor& cur, int32_t count, std::optional<float> unit, std::vector<TEntJwcLine>& out,
                     int32_t& n) {
    ReadRecords(cur, count, kJwcLineSize, "lines", unit, false, out, n,
                [](RecordReading& io, TEntJwcLine& e) { WalkLine(io, e); });
}

void ReadArcRecords(ByteCursor& cur, int32_t count, std::optional<float> unit, std::vector<TEntJwcArc2>& out,
                    int32_t& n) {
    ReadRecords(cur, count, kJwcArcSize, "arcs", unit, false, out, n,
                [](RecordReading& io, TEntJwcArc2& e) { WalkArc(io, e); });
}

void ReadTenRecords(ByteCursor& cur, int32_t count, std::optional<float> unit, std::vector<TEntJwcTen>& out,
                    int32_t& n) {
    ReadRecords(cur, count, kJwcTenSize, "points", unit, false, out, n,
                [](RecordReading& io, TEntJwcTen& e) { WalkTen(io, e); });
}

void ReadTextRecords(ByteCursor& cur, int32_t count, std::optional<float> unit, bool segmented,
                     std::vector<TEntJwcMoji2>& out, int32_t& n) {
    // Only texts pass segmented; lines, arcs and points carry no string address.
    ReadRecords(cur, count, kJwcMojiSize, "texts", unit, segmented, out, n,
                [](RecordReading& io, TEntJwcMoji2& e) { WalkMoji(io, e); });
}

// Takes the area as one block, so each text only needs an offset into it and no further reads from
// the cursor.
void ReadStringArea(ByteCursor& cur, int64_t size, int64_t base, std::vector<TEntJwcMoji2>& texts, int32_t n) {
    if (size <= 0) return;
    size_t got = 0;
    // got may be smaller than size when the file ends early.
    const uint8_t* area = cur.Take(static_cast<size_t>(size), got);
    if (got == 0) Fail("the file ends before the string area");
    for (int32_t i = 0; i < n; ++i) {
        TEntJwcMoji2& e = texts[static_cast<size_t>(i)];
        // For example, an address of 0x1234 with base 0x1200 takes the string at byte 0x34 of the
        // area.
        e.s = AreaString(area, got, static_cast<int64_t>(e.p) - base);
    }
}

bool FileHasIdent(const JwString& fname, std::u16string_view ident, const char* notIt, std::string& error) {
    return Guarded(error, [&] {
        // Cleared first so that a true result leaves no message from an earlier call.
        error.clear();
        FileBytes head;
        bool whole = false;
        // Only the first 20 bytes are read, and they are decoded before the comparison with ident.
        if (!ReadFileStart(fname, 20, head, whole, error)) return false;
        if (AnsiBytesStr(head.data.get(), head.size) != ident) {
            error = notIt;
            return false;
        }
        return true;
    });
}

}  // namespace jw::legacy

/*
 * Converts between the day counts described in the header and calendar dates. It goes through days
 * since 1970-01-01 and shifts by kUnixEpochDays. JwDecodeDate splits a count into a whole day and
 * rounded seconds, then rebuilds the date. JwEncodeDate and JwLocalDays build a count from date
 * fields or a local time. JwNowDays and JwFileDateDays call the hooks JwNowFunc and JwFileDateFunc
 * when set, and otherwise the system clock or statx.
 */
#include "support/day_counts.h"

#include <fcntl.h>
#include <sys/stat.h>

#include <algorithm>
#include <cmath>

#include "support/paths.h"
#include "support/program_values.h"

namespace jw {

namespace {

constexpr int64_t kUnixEpochDays = 25569;  // 1899-12-30 to 1970-01-01

// Days since 1970-01-01 of a proleptic Gregorian date, and back (H. Hinnant).
int64_t DaysFromCivil(int64_t y, int64_t m, int64_t d) {
    // Years are counted from March, so January and February belong to the year before and a leap
    // day falls at the end of the counted year.
    y -= m <= 2;
    const int64_t era = (y >= 0 ? y : y - 399) / 400;
    const int64_t yoe = y - era * 400;
    const int64_t doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + doe - 719468;
}

void CivilFromDays(int64_t z, int64_t& y, int64_t& m, int64_t& d) {
    z += 719468;
    const int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const int64_t doe = z - era * 146097;
    const int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const int64_t mp = (5 * doy + 2) / 153;
    d = doy - (153 * mp + 2) / 5 + 1;
    m = mp < 10 ? mp + 3 : mp - 9;
    y = yoe + era * 400 + (m <= 2);
}

}  // namespace

TJwDateTime JwDecodeDate(double days) {
    TJwDateTime r;
    if (!std::isfinite(days)) return r;
    // The clamp keeps the floor cast and the resulting year inside the integer ranges for any
    // finite input.
    days = std::clamp(days, -3.0e6, 3.0e6);
    int64_t whole = static_cast<int64_t>(std::floor(days));
    // A fraction of 0.5 gives 43200 seconds. Rounding can reach 86400 (for example 86399.6), and
    // that becomes midnight of the next day.
    int64_t secs = std::llround((days - static_cast<double>(whole)) * 86400.0);
    if (secs >= 86400) {
        ++whole;
        secs -= 86400;
    }
    int64_t y, m, d;
    CivilFromDays(whole - kUnixEpochDays, y, m, d);
    r.year = static_cast<int32_t>(y);
    r.month = static_cast<int32_t>(m);
    r.day = static_cast<int32_t>(d);
    r.hour = static_cast<int32_t>(secs / 3600);
    r.minute = static_cast<int32_t>(secs / 60 % 60);
    r.second = static_cast<int32_t>(secs % 60);
    // The count 0 is 1899-12-30: (0 + 7 + 6) % 7 = 6, Saturday. The added 7 keeps negative
    // remainders from going below zero.
    r.weekday = static_cast<int32_t>(((whole % 7) + 7 + 6) % 7);  // 1899-12-30 was a Saturday
    return r;
}

double JwEncodeDate(int32_t year, int32_t month, int32_t day, int32_t hour, int32_t minute, int32_t second) {
    return static_cast<double>(DaysFromCivil(year, month, day) + kUnixEpochDays) +
           (hour * 3600.0 + minute * 60.0 + second) / 86400.0;
}

double JwLocalDays(std::time_t t, int64_t nsec) {
    std::tm tm{};
    // If the local time conversion fails, the answer is 0, which decodes to the default date.
    if (localtime_r(&t, &tm) == nullptr) return 0;
    const double secs = tm.tm_hour * 3600.0 + tm.tm_min * 60.0 + tm.tm_sec + static_cast<double>(nsec) * 1e-9;
    return static_cast<double>(DaysFromCivil(tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday) + kUnixEpochDays) +
           secs / 86400.0;
}

double JwNowDays() { return JwNowFunc ? JwNowFunc() : JwLocalDays(std::time(nullptr)); }

void JwFileTimes(const JwString& src, double& created, double& updated) {
    created = updated = 0;
    if (src.empty()) return;
    const std::string path = NativePath(src).string();
    struct statx sx {};
    if (::statx(AT_FDCWD, path.c_str(), 0, STATX_BTIME | STATX_MTIME, &sx) != 0) return;
    // Anything that is not a regular file, such as a directory, leaves both times at 0.
    if (!S_ISREG(sx.stx_mode)) return;
    updated = JwLocalDays(sx.stx_mtime.tv_sec, sx.stx_mtime.tv_nsec);
    // File systems without a birth time give the last-write time for both.
    created = (sx.stx_mask & STATX_BTIME) ? JwLocalDays(sx.stx_btime.tv_sec, sx.stx_btime.tv_nsec) : updated;
}

double JwFileDateDays(const JwString& path) {
    if (JwFileDateFunc) return JwFileDateFunc(path);
    double created = 0, updated = 0;
    JwFileTimes(path, created, updated);
    return updated;
}

}  // namespace jw

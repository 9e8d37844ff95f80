// Dates as Jw_cad's text variables and the DXF header hold them: a day count
// since 1899-12-30 with the time of day as fraction, in local time; and the
// clocks they are read from (the system's, or fixed ones a test sets).
#pragma once

#include <cstdint>
#include <ctime>
#include <string>

namespace jw {

using JwString = std::u16string;

struct TJwDateTime {
    int32_t year = 1899, month = 12, day = 30;
    int32_t hour = 0, minute = 0, second = 0;
    int32_t weekday = 6;  // 0 Sunday ... 6 Saturday
};
TJwDateTime JwDecodeDate(double days);
double JwEncodeDate(int32_t year, int32_t month, int32_t day, int32_t hour = 0, int32_t minute = 0, int32_t second = 0);

// Local time t plus nsec nanoseconds as a day count.
double JwLocalDays(std::time_t t, int64_t nsec = 0);
// "Now": JwNowFunc when set, else the system clock.
double JwNowDays();

// Creation and last-write times of the file src as day counts; both 0 when
// the file does not exist. Where the file system keeps no creation time the
// last-write time stands for it.
void JwFileTimes(const JwString& src, double& created, double& updated);
// Last-write time of a file: JwFileDateFunc when set, else the file system
// (0 when the file does not exist).
double JwFileDateDays(const JwString& path);

}  // namespace jw

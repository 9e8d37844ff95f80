// The dates of the DXF header ($TDCREATE, $TDUPDATE and their universal-time
// twins) from day counts (support/day_counts.h).
#pragma once

namespace jw {

// A day count as the DXF header's dates hold it: the day count plus 2444240.
double DxfJulianDate(double days);
// The same in universal time ($TDUCREATE, $TDUUPDATE): local time is taken as
// Japan time, nine hours ahead.
double DxfUniversalJulianDate(double days);

}  // namespace jw

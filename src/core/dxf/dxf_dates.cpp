#include "dxf/dxf_dates.h"

namespace jw {

namespace {

constexpr double kJulianOffset = 2444240;
constexpr double kJapanHours = 0.375;  // nine hours, in days

}  // namespace

double DxfJulianDate(double days) { return days + kJulianOffset; }

double DxfUniversalJulianDate(double days) { return days + kJulianOffset - kJapanHours; }

}  // namespace jw

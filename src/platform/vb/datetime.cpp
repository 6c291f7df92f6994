/*
 * Holds the process-wide clock and locale behind Now and the regional formats, and converts
 * between calendar parts and OLE serial dates (whole days from the OLE epoch, time as the fraction
 * of a day). DateSerial builds a day count from the Unix epoch and shifts it by kOleEpochDays;
 * SplitDate reverses that through CivilFromDays. FormatDatePattern formats the split parts run by
 * run. The clock and the locale are function-local statics, made on first use, that SetClock and
 * SetLocale replace.
 */
#include "platform/vb/datetime.h"

#include <cmath>
#include <ctime>

namespace vb {

namespace {

std::shared_ptr<Clock>& CurrentClock() {
  static std::shared_ptr<Clock> clock = std::make_shared<SystemClock>();
  return clock;
}

Locale& MutableLocale() {
  static Locale locale;
  return locale;
}

// Days since 1970-01-01 of a civil date, and back (proleptic Gregorian).
long DaysFromCivil(long y, unsigned m, unsigned d) {
  // The year is counted from March, so that the leap day falls at its end; January and February
  // belong to the year before.
  y -= m <= 2;
  const long era = (y >= 0 ? y : y - 399) / 400;
  const unsigned yoe = static_cast<unsigned>(y - era * 400);
  const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
  const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  return era * 146097 + static_cast<long>(doe) - 719468;
}

void CivilFromDays(long z, int& y, int& m, int& d) {
  z += 719468;
  const long era = (z >= 0 ? z : z - 146096) / 146097;
  const unsigned doe = static_cast<unsigned>(z - era * 146097);
  const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const long yy = static_cast<long>(yoe) + era * 400;
  const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const unsigned mp = (5 * doy + 2) / 153;
  d = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
  m = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
  y = static_cast<int>(yy + (m <= 2));
}

// The OLE epoch as a day count from the Unix epoch, -25569; subtracting it turns a Unix day count
// into an OLE serial.
const long kOleEpochDays = DaysFromCivil(1899, 12, 30);

std::string Pad(int v, size_t width) {
  std::string s = std::to_string(v);
  while (s.size() < width)
    s.insert(s.begin(), '0');
  return s;
}

}  // namespace

Date SystemClock::Now() const {
  const std::time_t t = std::time(nullptr);
  std::tm tm{};
  localtime_r(&t, &tm);
  return DateTime(tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday, tm.tm_hour, tm.tm_min, tm.tm_sec);
}

std::shared_ptr<Clock> SetClock(std::shared_ptr<Clock> clock) {
  auto old = CurrentClock();
  // A null clock puts the system clock back, so Now always has a clock to ask.
  CurrentClock() = clock ? std::move(clock) : std::make_shared<SystemClock>();
  return old;
}

Date Now() {
  return CurrentClock()->Now();
}

void SetLocale(const Locale& locale) {
  MutableLocale() = locale;
}
const Locale& CurrentLocale() {
  return MutableLocale();
}

Date DateSerial(int year, int month, int day) {
  // Months outside 1..12 roll into neighbouring years, as DateSerial does.
  int y = year + (month - 1) / 12;
  int m = (month - 1) % 12;
  if (m < 0) {
    m += 12;
    --y;
  }
  const long days = DaysFromCivil(y, static_cast<unsigned>(m + 1), 1) + (day - 1);
  return Date{static_cast<double>(days - kOleEpochDays)};
}

Date DateTime(int year, int month, int day, int hour, int minute, int second) {
  const double dayPart = DateSerial(year, month, day).serial;
  const double timePart = (hour * 3600.0 + minute * 60.0 + second) / 86400.0;
  // Before the epoch the time still counts forward from midnight (OLE dates keep the fraction
  // positive in meaning).
  return Date{dayPart < 0 ? dayPart - timePart : dayPart + timePart};
}

DateParts SplitDate(Date d) {
  // Truncating toward zero keeps the day for negative serials: -1.25 gives day -1 and fraction
  // 0.25, six in the morning.
  const double whole = d.serial < 0 ? std::ceil(d.serial) : std::floor(d.serial);
  const double frac = std::fabs(d.serial - whole);
  DateParts p;
  CivilFromDays(static_cast<long>(whole) + kOleEpochDays, p.year, p.month, p.day);
  long secs = std::lround(frac * 86400.0);
  // A fraction just under 1 rounds to 86400 seconds; the clamp keeps it at 23:59:59, so the day
  // never has to roll over.
  if (secs >= 86400) secs = 86399;
  p.hour = static_cast<int>(secs / 3600);
  p.minute = static_cast<int>(secs / 60 % 60);
  p.second = static_cast<int>(secs % 60);
  return p;
}

std::string FormatDatePattern(Date d, const std::string& pattern, const Locale& locale) {
  const DateParts p = SplitDate(d);
  std::string out;
  size_t i = 0;
  while (i < pattern.size()) {
    const char c = pattern[i];
    size_t n = 1;
    // Measures a run of one character, so "yyyy" is a single token of length 4 and "MM" one of
    // length 2.
    while (i + n < pattern.size() && pattern[i + n] == c)
      ++n;
    switch (c) {
      case 'd':
        out += Pad(p.day, n >= 2 ? 2 : 1);
        break;
      case 'M':
        out += Pad(p.month, n >= 2 ? 2 : 1);
        break;
      case 'y':
        // Any y run shorter than four, "yyy" too, gives the two-digit year.
        out += n >= 4 ? Pad(p.year, 4) : Pad(p.year % 100, 2);
        break;
      case 'H':
        out += Pad(p.hour, n >= 2 ? 2 : 1);
        break;
      case 'h': {
        int h12 = p.hour % 12;
        if (h12 == 0) h12 = 12;
        out += Pad(h12, n >= 2 ? 2 : 1);
        break;
      }
      case 'm':
        out += Pad(p.minute, n >= 2 ? 2 : 1);
        break;
      case 's':
        out += Pad(p.second, n >= 2 ? 2 : 1);
        break;
      case 't':
        // A t run of any length writes the locale's AM or PM text once.
        out += p.hour < 12 ? locale.am : locale.pm;
        break;
      default:
        out.append(n, c);
        break;
    }
    i += n;
  }
  return out;
}

std::string FormatShortDate(Date d) {
  return FormatDatePattern(d, CurrentLocale().shortDate, CurrentLocale());
}

std::string FormatLongTime(Date d) {
  return FormatDatePattern(d, CurrentLocale().longTime, CurrentLocale());
}

}  // namespace vb

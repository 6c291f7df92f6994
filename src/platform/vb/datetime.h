#pragma once

#include <memory>
#include <string>

#include "platform/vb/variant.h"

namespace vb {

// The source of Now. Tests install a fixed clock; the add-in uses the system's local time.
class Clock {
 public:
  virtual ~Clock() = default;
  virtual Date Now() const = 0;
};

class SystemClock : public Clock {
 public:
  Date Now() const override;
};

class FixedClock : public Clock {
 public:
  explicit FixedClock(Date now) : now_(now) {}
  Date Now() const override { return now_; }
  void Set(Date now) { now_ = now; }

 private:
  Date now_;
};

// The user's regional formats. Patterns use d dd M MM yy yyyy h hh H HH m mm s ss tt, and any
// other character stands for itself. The default is the United States' setting.
struct Locale {
  std::string shortDate = "M/d/yyyy";
  std::string longTime = "h:mm:ss tt";
  std::string am = "AM";
  std::string pm = "PM";
  // The number separators: the decimal point and the digit-group separator.
  std::string decimal = ".";
  std::string thousands = ",";
};

// Installs a clock (nullptr: the system clock back); returns the one it replaces.
std::shared_ptr<Clock> SetClock(std::shared_ptr<Clock> clock);
Date Now();

void SetLocale(const Locale& locale);
const Locale& CurrentLocale();

// Builds a date from its parts; the time is the fraction of the day.
Date DateSerial(int year, int month, int day);
Date DateTime(int year, int month, int day, int hour, int minute, int second);

struct DateParts {
  int year = 1899, month = 12, day = 30, hour = 0, minute = 0, second = 0;
};
DateParts SplitDate(Date d);

// Formats with a pattern of the tokens above.
std::string FormatDatePattern(Date d, const std::string& pattern, const Locale& locale);
// The user's short date and long time formats.
std::string FormatShortDate(Date d);
std::string FormatLongTime(Date d);

}  // namespace vb

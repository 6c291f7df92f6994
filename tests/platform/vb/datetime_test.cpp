/*
 * Checks date serials against the OLE calendar, where serial 0 is 30 December 1899. Also checks
 * splitting a date into parts, short date and long time under the default and a set locale, and
 * Now read from an injected clock.
 */
#include "platform/vb/datetime.h"

#include <gtest/gtest.h>

namespace vb {
namespace {

TEST(DateTime, SerialsMatchTheOleCalendar) {
  struct Case {
    int y, m, d;
    double serial;
  };
  // Month 13 of 2001 rolls into January 2002, and the day before serial 0 is -1.
  const Case cases[] = {{1899, 12, 30, 0},  {1900, 1, 1, 2},       {2000, 2, 29, 36585},
                        {1899, 12, 29, -1}, {2026, 12, 14, 46370}, {2001, 13, 1, 37257}};
  for (const auto& c : cases)
    EXPECT_EQ(DateSerial(c.y, c.m, c.d).serial, c.serial) << c.y;
  const DateParts p = SplitDate(DateTime(2026, 12, 14, 8, 5, 9));
  EXPECT_EQ(p.year, 2026);
  EXPECT_EQ(p.month, 12);
  EXPECT_EQ(p.day, 14);
  EXPECT_EQ(p.hour, 8);
  EXPECT_EQ(p.minute, 5);
  EXPECT_EQ(p.second, 9);
}

TEST(DateTime, ShortDateAndLongTimeFollowTheLocale) {
  const Date d = DateTime(2026, 3, 4, 15, 7, 9);
  EXPECT_EQ(FormatShortDate(d), "3/4/2026");
  EXPECT_EQ(FormatLongTime(d), "3:07:09 PM");
  EXPECT_EQ(FormatLongTime(DateTime(2026, 3, 4, 0, 0, 1)), "12:00:01 AM");
  SetLocale(Locale{"dd.MM.yyyy", "HH:mm:ss", "", ""});
  EXPECT_EQ(FormatShortDate(d), "04.03.2026");
  EXPECT_EQ(FormatLongTime(d), "15:07:09");
  // The locale is global, so it is set back for later tests.
  SetLocale(Locale{});
}

TEST(DateTime, InjectedClockDrivesNow) {
  auto fixed = std::make_shared<FixedClock>(DateTime(2026, 1, 2, 3, 4, 5));
  // SetClock returns the clock it replaced, restored at the end. The shared FixedClock moves by
  // Set without being installed again.
  auto old = SetClock(fixed);
  EXPECT_EQ(FormatShortDate(Now()), "1/2/2026");
  fixed->Set(DateSerial(2030, 6, 1));
  EXPECT_EQ(SplitDate(Now()).year, 2030);
  SetClock(old);
}

}  // namespace
}  // namespace vb

#include "editor/shell/AboutDlg.h"
#include "tests/support/Text.h"

#include <gtest/gtest.h>

#include <QLabel>

#include <cstdlib>
#include <ctime>
#include <optional>
#include <string>

namespace zop {
namespace {

// Sets TZ for the test and puts the old value back.
class TimeZoneGuard {
public:
  explicit TimeZoneGuard(const char* zone) {
    if (const char* old = std::getenv("TZ"))
      old_ = old;
    setenv("TZ", zone, 1);
    tzset();
  }
  ~TimeZoneGuard() {
    if (old_)
      setenv("TZ", old_->c_str(), 1);
    else
      unsetenv("TZ");
    tzset();
  }
  TimeZoneGuard(const TimeZoneGuard&) = delete;
  TimeZoneGuard& operator=(const TimeZoneGuard&) = delete;

private:
  std::optional<std::string> old_;
};

QString LabelText(const CAboutDlg& dialog, const char* id) {
  const auto* label = dialog.findChild<QLabel*>(QString::fromLatin1(id));
  return label ? label->text() : QStringLiteral("<no label %1>").arg(QString::fromLatin1(id));
}

TEST(CAboutDlg, ShowsBothVersionsAndBuildLinesInAnyTimeZone) {
  for (const char* zone : {"UTC", "America/New_York", "Asia/Kolkata"}) {
    SCOPED_TRACE(zone);
    TimeZoneGuard guard(zone);
    const CAboutDlg dialog(CLanguageTexts::BuiltIn());
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("About ZOP"));
    EXPECT_EQ(LabelText(dialog, "1019"), QStringLiteral("zopEdit Applikation"));
    EXPECT_EQ(LabelText(dialog, "1020"), QStringLiteral("1.19.0"));
    EXPECT_EQ(LabelText(dialog, "1021"), QStringLiteral("Build 7799 vom 2020.05.05 16:31:00"));
    EXPECT_EQ(LabelText(dialog, "1023"), QStringLiteral("zopGen Interpreter"));
    EXPECT_EQ(LabelText(dialog, "1024"), QStringLiteral("1.19.0"));
    EXPECT_EQ(LabelText(dialog, "1025"), QStringLiteral("Build 3872 vom 2020.05.05 16:30:00"));
  }
}

TEST(AboutBuildLine, TakesTheJoiningWordFromTheLanguageTexts) {
  const CLanguageTexts english = CLanguageTexts::Parse("S33041\tof\n");
  EXPECT_EQ(AboutBuildLine(u"Build", "(12,1999-12-31,23:59:58)", english), u"Build 12 of 1999.12.31 23:59:58");
}

} // namespace
} // namespace zop

// The scale and DPI settings Qt reads at start, as the window takes them: in range left
// alone, beyond it brought to its nearest end, no number left out, each change said.
#include <optional>
#include <string>
#include <vector>

#include "app/Start.h"
#include "tests/support/Check.h"

namespace {

struct TCase {
  const char* Name;
  const char* Given;
  const char* Taken;  // nullptr: left out
  const char* Said;   // nullptr: nothing changed
};

}  // namespace

TEST_CASE(scaleSettings) {
  const TCase cases[] = {
      {"QT_SCALE_FACTOR", "1.5", "1.5", nullptr},
      {"QT_SCALE_FACTOR", "8", "8", nullptr},
      {"QT_SCALE_FACTOR", "0.25", "0.25", nullptr},
      {"QT_SCALE_FACTOR", "100", "8",
       "QT_SCALE_FACTOR=100 is out of range (0.25 to 8): taken as 8"},
      {"QT_SCALE_FACTOR", "1e300", "8",
       "QT_SCALE_FACTOR=1e300 is out of range (0.25 to 8): taken as 8"},
      {"QT_SCALE_FACTOR", "0.01", "0.25",
       "QT_SCALE_FACTOR=0.01 is out of range (0.25 to 8): taken as 0.25"},
      {"QT_SCALE_FACTOR", "nan", nullptr, "QT_SCALE_FACTOR=nan is no scale: left out"},
      {"QT_SCALE_FACTOR", "inf", nullptr, "QT_SCALE_FACTOR=inf is no scale: left out"},
      {"QT_SCALE_FACTOR", "-2", nullptr, "QT_SCALE_FACTOR=-2 is no scale: left out"},
      {"QT_SCALE_FACTOR", "2x", nullptr, "QT_SCALE_FACTOR=2x is no scale: left out"},
      {"QT_SCREEN_SCALE_FACTORS", "1;2", "1;2", nullptr},
      {"QT_SCREEN_SCALE_FACTORS", "DP-1=2;HDMI-1=100", "DP-1=2;HDMI-1=8",
       "QT_SCREEN_SCALE_FACTORS=DP-1=2;HDMI-1=100 has scales out of range (0.25 to 8) or none: "
       "taken as DP-1=2;HDMI-1=8"},
      {"QT_SCREEN_SCALE_FACTORS", "nan;1.5", "1.5",
       "QT_SCREEN_SCALE_FACTORS=nan;1.5 has scales out of range (0.25 to 8) or none: taken as 1.5"},
      {"QT_SCREEN_SCALE_FACTORS", "nan", nullptr,
       "QT_SCREEN_SCALE_FACTORS=nan has scales out of range (0.25 to 8) or none: left out"},
      {"QT_FONT_DPI", "144", "144", nullptr},
      {"QT_FONT_DPI", "100000", "768",
       "QT_FONT_DPI=100000 is out of range (24 to 768): taken as 768"},
      {"QT_FONT_DPI", "1", "24", "QT_FONT_DPI=1 is out of range (24 to 768): taken as 24"},
      {"QT_FONT_DPI", "99999999999999999999", nullptr,
       "QT_FONT_DPI=99999999999999999999 is no DPI: left out"},
      {"QT_FONT_DPI", "NaN", nullptr, "QT_FONT_DPI=NaN is no DPI: left out"},
  };
  for (const TCase& c : cases) {
    const check::TRow row(std::string(c.Name) + "=" + c.Given);
    const auto get = [&](const char* name) -> std::optional<std::string> {
      if (std::string(name) == c.Name) return std::string(c.Given);
      return std::nullopt;
    };
    const std::vector<TTamedSetting> tamed = TameScaleSettings(get);
    if (c.Said == nullptr) {
      CHECK(tamed.empty());
      continue;
    }
    CHECK_EQ(tamed.size(), std::size_t{1});
    if (tamed.size() != 1) continue;
    CHECK_EQ(tamed[0].Name, std::string(c.Name));
    CHECK_EQ(tamed[0].Value.value_or("(left out)"), std::string(c.Taken ? c.Taken : "(left out)"));
    CHECK_EQ(tamed[0].Said, std::string(c.Said));
  }
  // Each setting is looked at; none set, nothing said.
  CHECK(TameScaleSettings([](const char*) { return std::optional<std::string>(); }).empty());
  CHECK_EQ(
      TameScaleSettings([](const char*) { return std::optional<std::string>("100000"); }).size(),
      std::size_t{3});
}

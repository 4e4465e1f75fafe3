#include "app/Start.h"

#include <QByteArray>
#include <QGuiApplication>
#include <QMessageLogContext>
#include <QScreen>
#include <QtGlobal>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string_view>
#include <system_error>

#ifdef Q_OS_UNIX
#include <unistd.h>
#endif

namespace {

std::string Trimmed(std::string_view text) {
  const std::size_t begin = text.find_first_not_of(" \t");
  if (begin == std::string_view::npos) return {};
  return std::string(text.substr(begin, text.find_last_not_of(" \t") - begin + 1));
}

// A number as Qt reads these settings, in the C locale's form; none where it is none.
std::optional<double> Number(std::string_view text) {
  const std::string trimmed = Trimmed(text);
  double value = 0;
  const auto [end, error] = std::from_chars(trimmed.data(), trimmed.data() + trimmed.size(), value);
  if (error != std::errc() || end != trimmed.data() + trimmed.size() || !std::isfinite(value))
    return std::nullopt;
  return value;
}

std::string Shortest(double value) {
  char text[32];
  const auto [end, error] = std::to_chars(text, text + sizeof text, value);
  return error == std::errc() ? std::string(text, end) : std::string();
}

// A scale brought into range: none where it is no number, or none that Qt takes (0 or less).
std::optional<double> Scale(std::string_view text) {
  const std::optional<double> value = Number(text);
  if (!value || *value <= 0) return std::nullopt;
  return *value < MinScale ? MinScale : *value > MaxScale ? MaxScale : *value;
}

std::string Range(double low, double high) {
  std::string range = "(";
  range.append(Shortest(low)).append(" to ").append(Shortest(high)).append(")");
  return range;
}

// One scale, QT_SCALE_FACTOR.
std::optional<TTamedSetting> TameScale(const char* name, const std::string& given) {
  const std::optional<double> scale = Scale(given);
  const std::string setting = std::string(name) + "=" + given;
  if (!scale) return TTamedSetting{name, std::nullopt, setting + " is no scale: left out"};
  if (*scale == *Number(given)) return std::nullopt;
  return TTamedSetting{
      name, Shortest(*scale),
      setting + " is out of range " + Range(MinScale, MaxScale) + ": taken as " + Shortest(*scale)};
}

// A scale a screen, QT_SCREEN_SCALE_FACTORS: "2;1.5" in the screens' order, or
// "NAME=2;NAME=1.5" by their names.
std::optional<TTamedSetting> TameScreenScales(const char* name, const std::string& given) {
  std::string tamed;
  bool changed = false;
  std::string_view rest = given;
  while (!rest.empty()) {
    const std::size_t end = rest.find(';');
    const std::string_view entry = rest.substr(0, end);
    rest.remove_prefix(end == std::string_view::npos ? rest.size() : end + 1);
    const std::size_t equals = entry.rfind('=');
    const std::string_view value =
        equals == std::string_view::npos ? entry : entry.substr(equals + 1);
    const std::optional<double> scale = Scale(value);
    if (!scale || *scale != *Number(value)) changed = true;
    if (!scale) continue;
    if (!tamed.empty()) tamed += ';';
    tamed
        .append(equals == std::string_view::npos ? std::string_view() : entry.substr(0, equals + 1))
        .append(*scale == *Number(value) ? Trimmed(value) : Shortest(*scale));
  }
  if (!changed) return std::nullopt;
  const std::string setting = std::string(name) + "=" + given;
  const std::string why = " has scales out of range " + Range(MinScale, MaxScale) + " or none: ";
  if (tamed.empty()) return TTamedSetting{name, std::nullopt, setting + why + "left out"};
  return TTamedSetting{name, tamed, setting + why + "taken as " + tamed};
}

// The font DPI, QT_FONT_DPI: a whole number, as Qt reads it.
std::optional<TTamedSetting> TameFontDpi(const char* name, const std::string& given) {
  const std::string trimmed = Trimmed(given);
  int dpi = 0;
  const auto [end, error] = std::from_chars(trimmed.data(), trimmed.data() + trimmed.size(), dpi);
  const std::string setting = std::string(name) + "=" + given;
  if (error != std::errc() || end != trimmed.data() + trimmed.size() || dpi <= 0)
    return TTamedSetting{name, std::nullopt, setting + " is no DPI: left out"};
  const int tamed = dpi < MinFontDpi ? MinFontDpi : dpi > MaxFontDpi ? MaxFontDpi : dpi;
  if (tamed == dpi) return std::nullopt;
  return TTamedSetting{name, std::to_string(tamed),
                       setting + " is out of range (" + std::to_string(MinFontDpi) + " to " +
                           std::to_string(MaxFontDpi) + "): taken as " + std::to_string(tamed)};
}

void Write(const std::string& text) {
#ifdef Q_OS_UNIX
  for (std::size_t done = 0; done < text.size();) {
    const ssize_t n = ::write(2, text.data() + done, text.size() - done);
    if (n <= 0) return;
    done += static_cast<std::size_t>(n);
  }
#else
  std::fputs(text.c_str(), stderr);
  std::fflush(stderr);
#endif
}

std::string Environment(const char* name) { return qEnvironmentVariable(name).toStdString(); }

// Why no platform could start, from what the environment asked of Qt.
std::string PlatformFailure() {
  const std::string platform = Trimmed(Environment("QT_QPA_PLATFORM"));
  if (!platform.empty() && !platform.starts_with("xcb")) {
    return "the Qt platform \"" + platform +
           "\" (QT_QPA_PLATFORM) cannot start: it is unknown, or has no display";
  }
  const std::string display = Environment("DISPLAY");
  const bool wayland = !Environment("WAYLAND_DISPLAY").empty();
  std::string text = display.empty()
                         ? std::string("no display to show the window on: DISPLAY is ") +
                               (qEnvironmentVariableIsSet("DISPLAY") ? "empty" : "not set")
                         : "cannot connect to the display \"" + display + "\" (DISPLAY)";
  if (wayland) text += "; on Wayland, set QT_QPA_PLATFORM=wayland";
  return text;
}

struct THeld {
  QtMsgType Type;
  QByteArray File, Function, Category;
  int Line;
  QString Message;
};
std::vector<THeld>* Held = nullptr;
QtMessageHandler Previous = nullptr;

void Hold(QtMsgType type, const QMessageLogContext& context, const QString& message) {
  if (type == QtFatalMsg) {
    // Qt aborts after a fatal message; the program ends as a command does instead.
    SayOnStart(PlatformFailure());
    std::_Exit(1);
  }
  Held->push_back({type, context.file, context.function, context.category, context.line, message});
}

}  // namespace

std::vector<TTamedSetting> TameScaleSettings(
    const std::function<std::optional<std::string>(const char*)>& get) {
  std::vector<TTamedSetting> tamed;
  using TTamer = std::optional<TTamedSetting> (*)(const char*, const std::string&);
  for (const auto& [name, tame] : {std::pair<const char*, TTamer>{"QT_SCALE_FACTOR", TameScale},
                                   {"QT_SCREEN_SCALE_FACTORS", TameScreenScales},
                                   {"QT_FONT_DPI", TameFontDpi}}) {
    const std::optional<std::string> given = get(name);
    if (!given || given->empty()) continue;
    if (std::optional<TTamedSetting> setting = tame(name, *given)) tamed.push_back(*setting);
  }
  return tamed;
}

void TameScaleEnvironment() {
  const auto get = [](const char* name) -> std::optional<std::string> {
    if (!qEnvironmentVariableIsSet(name)) return std::nullopt;
    return Environment(name);
  };
  for (const TTamedSetting& setting : TameScaleSettings(get)) {
    if (setting.Value)
      qputenv(setting.Name.c_str(), QByteArray::fromStdString(*setting.Value));
    else
      qunsetenv(setting.Name.c_str());
    SayOnStart(setting.Said);
  }
}

TStartWatch::TStartWatch() {
  Held = new std::vector<THeld>;
  Previous = qInstallMessageHandler(Hold);
}

TStartWatch::~TStartWatch() { Started(); }

void TStartWatch::Started() {
  if (Held == nullptr) return;
  qInstallMessageHandler(Previous);
  for (const THeld& held : *Held) {
    const QMessageLogContext context(held.File.constData(), held.Line, held.Function.constData(),
                                     held.Category.constData());
    if (Previous != nullptr)
      Previous(held.Type, context, held.Message);
    else
      Write(qFormatLogMessage(held.Type, context, held.Message).toStdString() + "\n");
  }
  delete Held;
  Held = nullptr;
}

QString UnusableScreens() {
  for (const QScreen* screen : QGuiApplication::screens()) {
    const double scale = screen->devicePixelRatio();
    // The size of text in pixels, against 96 DPI at 1x.
    const double text = screen->logicalDotsPerInch() * scale / 96;
    if (std::isfinite(scale) && std::isfinite(text) && scale >= MinScale && scale <= MaxScale &&
        text >= MinScale && text <= MaxScale)
      continue;
    return QStringLiteral(
               "the screen \"%1\" is scaled %2x, its text %3x, out of range (%4 to %5): "
               "set QT_SCALE_FACTOR, or QT_FONT_DPI (96 for 1x), to bring it back")
        .arg(screen->name())
        .arg(scale)
        .arg(text)
        .arg(MinScale)
        .arg(MaxScale);
  }
  return {};
}

void SayOnStart(const std::string& text) { Write("larviks: " + text + "\n"); }

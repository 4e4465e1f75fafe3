// Draws the program's pictures: Image1.bmp, a small "photograph" of an old black
// Soviet number plate (white "12-34" over "МОЛ") bolted to a grey post in front of
// a teal background; MAINICON.ico, the plate's face reduced to a 32x27 icon from
// the same pixels; and one drawn family of square icons, the same plate drawn
// afresh at each size on a transparent square, its characters large enough to read
// at 64 pixels: icons.ico (16, 32, 48 and 64 pixels, beside MAINICON on the window,
// for window managers that show square icons only) and icon-16.png to icon-256.png
// for the desktop. The files in resources/ come from this program, a target outside
// the default build:
//
//     cmake --build --preset default --target draw_pictures
//     build/default/draw_pictures resources
//
// Qt writes the bitmap and the PNG files; the icon files are put together here, since
// Qt's writer puts one image in an icon file. The output is identical on every run.

#include <QImage>
#include <QString>
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

namespace {

constexpr int kWidth = 125;  // the window shows only the left 121 columns
constexpr int kHeight = 59;
constexpr int kSamples = 4;  // 4x4 samples per pixel give the edges a camera's softness
constexpr int kIconWidth = 32;
constexpr int kIconHeight = 27;

struct Rgb {
  double r = 0, g = 0, b = 0;
};

Rgb mix(Rgb a, Rgb b, double t) {
  return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t};
}
Rgb scale(Rgb c, double k) { return {c.r * k, c.g * k, c.b * k}; }
double clamp01(double v) { return std::clamp(v, 0.0, 1.0); }
double smoothstep(double e0, double e1, double x) {
  const double t = clamp01((x - e0) / (e1 - e0));
  return t * t * (3 - 2 * t);
}
double bump(double x, double centre, double width) {
  return std::exp(-((x - centre) / width) * ((x - centre) / width));
}

struct Image {
  int width, height;
  std::vector<Rgb> px;
  Image(int w, int h) : width(w), height(h), px(static_cast<size_t>(w) * h) {}
  Rgb& at(int x, int y) { return px[static_cast<size_t>(y) * width + x]; }
  const Rgb& at(int x, int y) const { return px[static_cast<size_t>(y) * width + x]; }
};

// A fixed-seed LCG (Knuth's MMIX constants): the same grain and dust on every machine.
class Lcg {
  std::uint64_t state_;

 public:
  explicit Lcg(std::uint64_t seed) : state_(seed) {}
  double next() {
    state_ = state_ * 6364136223846793005ULL + 1442695040888963407ULL;
    return static_cast<double>(state_ >> 11) / 9007199254740992.0;  // [0, 1)
  }
};

// ---- the glyphs: polylines in a unit box (y down), drawn as strokes of even width

struct Point {
  double x, y;
};
using Stroke = std::vector<Point>;
using Glyph = std::vector<Stroke>;

const Glyph kRing = {
    {{0.3, 0}, {0.7, 0}, {1, 0.18}, {1, 0.82}, {0.7, 1}, {0.3, 1}, {0, 0.82}, {0, 0.18}, {0.3, 0}}};
const Glyph kOne = {{{0.15, 0.28}, {0.65, 0}, {0.65, 1}}};
const Glyph kTwo = {{{0, 0.2}, {0.3, 0}, {0.7, 0}, {1, 0.2}, {1, 0.38}, {0, 1}, {1, 1}}};
const Glyph kThree = {{{0.02, 0},
                       {1, 0},
                       {0.45, 0.42},
                       {0.7, 0.42},
                       {1, 0.6},
                       {1, 0.82},
                       {0.7, 1},
                       {0.3, 1},
                       {0, 0.82}}};
const Glyph kFour = {{{0.78, 1}, {0.78, 0}, {0, 0.68}, {1, 0.68}}};
const Glyph kHyphen = {{{0, 0.5}, {1, 0.5}}};
const Glyph kEm = {{{0, 1}, {0, 0}, {0.5, 0.62}, {1, 0}, {1, 1}}};
const Glyph kEl = {{{0, 1}, {0.14, 0.93}, {0.24, 0.2}, {0.34, 0}, {1, 0}, {1, 1}}};

struct Placed {
  const Glyph* glyph;
  double x, y, w, h;  // the box the stroke centres run in
  double pen;         // stroke width in pixels
};

// Layout of the scene, in picture pixels.
constexpr double kPlateLeft = 3, kPlateRight = 114, kPlateTop = 3, kPlateBottom = 51,
                 kPlateRadius = 3;
constexpr double kPostLeft = 51.5, kPostRight = 64.5;
constexpr double kBoltY = 27, kBoltInset = 7.5, kBoltRadius = 1.9;

// Where the two rows of characters stand, in units of the plate they are on.
struct Rows {
  double digitW, hyphenW, gap, topY, topPen;
  double letterW, letterGap, bottomY, bottomPen;
  double rowH;
};

// A plate in output pixels: its rounded rectangle, the characters on it, and `unit`,
// the pixels of one picture pixel, by which its rim, frame and sheen scale.
struct Plate {
  double left, top, right, bottom, radius, unit;
  bool bolts;
  std::vector<Placed> chars;
};

std::vector<Placed> layOutCharacters(double left, double right, double unit, const Rows& r) {
  std::vector<Placed> out;
  // Each box is shrunk by half a pen so the strokes end exactly on its edges.
  auto put = [&out](const Glyph& g, double x, double y, double w, double h, double pen) {
    out.push_back({&g, x + pen / 2, y + pen / 2, w - pen, h - pen, pen});
  };
  const Glyph* top[] = {&kOne, &kTwo, &kHyphen, &kThree, &kFour};
  double x = (left + right - (4 * r.digitW + r.hyphenW + 4 * r.gap) * unit) / 2;
  for (const Glyph* g : top) {
    const double w = (g == &kHyphen ? r.hyphenW : r.digitW) * unit;
    put(*g, x, r.topY * unit, w, r.rowH * unit, r.topPen * unit);
    x += w + r.gap * unit;
  }
  const Glyph* bottom[] = {&kEm, &kRing, &kEl};
  x = (left + right - (3 * r.letterW + 2 * r.letterGap) * unit) / 2;
  for (const Glyph* g : bottom) {
    put(*g, x, r.bottomY * unit, r.letterW * unit, r.rowH * unit, r.bottomPen * unit);
    x += (r.letterW + r.letterGap) * unit;
  }
  return out;
}

Plate picturePlate() {
  const Rows rows{14, 7, 4.5, 9, 2.7, 17, 6, 29, 2.9, 16};
  return {kPlateLeft,   kPlateTop, kPlateRight, kPlateBottom,
          kPlateRadius, 1,         true,        layOutCharacters(kPlateLeft, kPlateRight, 1, rows)};
}

// The icon's plate, designed on 64 pixels and drawn at `size`: squarer than the
// photographed one, with taller, bolder characters and no bolts.
Plate iconPlate(int size) {
  const double u = size / 64.0;
  const Rows rows{9, 5, 2.4, 16.5, 2.5, 12, 4, 33.5, 2.7, 14};
  return {2 * u, 12 * u, 62 * u, 52 * u, 4 * u, u, false, layOutCharacters(2 * u, 62 * u, u, rows)};
}

double segmentDistance(double px, double py, Point a, Point b) {
  const double dx = b.x - a.x, dy = b.y - a.y;
  const double t = clamp01(((px - a.x) * dx + (py - a.y) * dy) / (dx * dx + dy * dy));
  return std::hypot(px - a.x - t * dx, py - a.y - t * dy);
}

bool onCharacter(const std::vector<Placed>& chars, double x, double y) {
  for (const Placed& c : chars) {
    if (x < c.x - c.pen || x > c.x + c.w + c.pen || y < c.y - c.pen || y > c.y + c.h + c.pen)
      continue;
    for (const Stroke& s : *c.glyph)
      for (size_t i = 1; i < s.size(); ++i) {
        const Point a{c.x + s[i - 1].x * c.w, c.y + s[i - 1].y * c.h};
        const Point b{c.x + s[i].x * c.w, c.y + s[i].y * c.h};
        if (segmentDistance(x, y, a, b) <= c.pen / 2) return true;
      }
  }
  return false;
}

// How far (x, y) lies inside the plate's rounded rectangle; negative outside.
double plateDepth(const Plate& p, double x, double y) {
  const double cx = (p.left + p.right) / 2, cy = (p.top + p.bottom) / 2;
  const double qx = std::abs(x - cx) - (p.right - p.left) / 2 + p.radius;
  const double qy = std::abs(y - cy) - (p.bottom - p.top) / 2 + p.radius;
  const double outside =
      std::hypot(std::max(qx, 0.0), std::max(qy, 0.0)) + std::min(std::max(qx, qy), 0.0);
  return p.radius - outside;
}

Rgb background(double x, double y) {
  // Sky-lit teal wall: brighter above, a little darker towards the corners,
  // with a few out-of-focus patches as a long lens would leave them.
  Rgb c = mix({92, 166, 164}, {26, 94, 99}, y / kHeight);
  c = mix(c, {150, 200, 190}, 0.35 * bump(std::hypot(x - 119, y - 9), 0, 8));
  c = mix(c, {18, 70, 76}, 0.45 * bump(std::hypot(x - 6, y - 56), 0, 11));
  c = mix(c, {70, 150, 130}, 0.30 * bump(std::hypot(x - 122, y - 47), 0, 6));
  const double vx = (x - kWidth / 2.0) / kWidth, vy = (y - kHeight / 2.0) / kHeight;
  return scale(c, 1 - 0.35 * (vx * vx + vy * vy));
}

Rgb post(double x, double y) {
  // A round steel pipe lit from the upper left: a broad sheen and a narrow glint.
  const double u = (x - kPostLeft) / (kPostRight - kPostLeft);
  const double light = 0.42 + 0.5 * bump(u, 0.33, 0.32) + 0.25 * bump(u, 0.28, 0.06);
  Rgb c = scale({168, 170, 172}, light);
  c = scale(c, 1 - 0.25 * smoothstep(50, 59, y));                    // ground shade
  return scale(c, 1 - 0.45 * smoothstep(2.5, 0, y - kPlateBottom));  // the plate's contact shadow
}

Rgb plate(const Plate& p, double x, double y, double depth) {
  const double t = (y - p.top) / (p.bottom - p.top);
  // Old enamel: not quite black, with a soft sheen from the light above.
  Rgb c = mix({46, 48, 52}, {13, 13, 15}, t);
  c = mix(c, {78, 80, 84}, 0.25 * bump(x, p.left + 27 * p.unit, 28 * p.unit) * (1 - t));
  const double rim = 1.3 * p.unit;
  if (depth < rim) {
    // The pressed rim catches light on its upper edge and falls dark below.
    const double lit = y < (p.top + p.bottom) / 2 ? 1 : 0.45;
    c = mix(c, scale({120, 121, 124}, lit), 0.6 * (1 - depth / rim));
  }
  if (depth > 2.2 * p.unit && depth < 3.0 * p.unit)
    c = mix(c, {196, 198, 192}, 0.85);  // the thin white frame
  for (double bx : {p.left + kBoltInset, p.right - kBoltInset}) {
    const double r = std::hypot(x - bx, y - kBoltY);
    if (!p.bolts || r > kBoltRadius) continue;
    const double shade = 0.55 + 0.45 * clamp01(1 - ((x - bx) + (y - kBoltY)) / (2 * kBoltRadius));
    return r < 0.6 ? Rgb{30, 30, 32}
                   : scale({176, 172, 164}, shade);  // a rusty bolt head, its slot dark
  }
  if (onCharacter(p.chars, x, y)) c = mix({238, 238, 228}, {204, 204, 194}, t);
  return c;
}

Rgb shade(const Plate& p, double x, double y) {
  const double depth = plateDepth(p, x, y);
  if (depth >= 0) return plate(p, x, y, depth);
  Rgb c = x >= kPostLeft && x <= kPostRight ? post(x, y) : background(x, y);
  // The plate stands off the post a little and throws a soft shadow down and right.
  const double shadow = smoothstep(-1.5, 1.0, plateDepth(p, x - 1.8, y - 1.6));
  return scale(c, 1 - 0.5 * shadow);
}

Image render() {
  const Plate p = picturePlate();
  Image img(kWidth, kHeight);
  for (int y = 0; y < kHeight; ++y)
    for (int x = 0; x < kWidth; ++x) {
      Rgb sum;
      for (int sy = 0; sy < kSamples; ++sy)
        for (int sx = 0; sx < kSamples; ++sx) {
          const Rgb c = shade(p, x + (sx + 0.5) / kSamples, y + (sy + 0.5) / kSamples);
          sum = {sum.r + c.r, sum.g + c.g, sum.b + c.b};
        }
      img.at(x, y) = scale(sum, 1.0 / (kSamples * kSamples));
    }
  Lcg rng(0x4C617276ULL);
  for (Rgb& p : img.px) {
    // Film grain: mostly the same in all channels, a little colour on top.
    const double grain = (rng.next() + rng.next() + rng.next() - 1.5) * 5;
    p = {p.r + grain + (rng.next() - 0.5) * 2, p.g + grain + (rng.next() - 0.5) * 2,
         p.b + grain + (rng.next() - 0.5) * 2};
  }
  for (int i = 0; i < 36; ++i) {
    // Dust on the enamel and chips in the paint.
    const int x = static_cast<int>(rng.next() * (kWidth - 4));
    const int y = static_cast<int>(rng.next() * kHeight);
    const double v = (rng.next() < 0.5 ? -1 : 1) * (18 + rng.next() * 30);
    img.at(x, y) = {img.at(x, y).r + v, img.at(x, y).g + v, img.at(x, y).b + v * 0.9};
  }
  return img;
}

// Area-weighted reduction of the rectangle [x0, x1) x [y0, y1) of src to w x h pixels.
Image reduce(const Image& src, double x0, double y0, double x1, double y1, int w, int h) {
  Image out(w, h);
  const double fx = (x1 - x0) / w, fy = (y1 - y0) / h;
  for (int oy = 0; oy < h; ++oy)
    for (int ox = 0; ox < w; ++ox) {
      const double ax = x0 + ox * fx, bx = ax + fx, ay = y0 + oy * fy, by = ay + fy;
      Rgb sum;
      double weight = 0;
      for (int sy = static_cast<int>(ay); sy < by; ++sy)
        for (int sx = static_cast<int>(ax); sx < bx; ++sx) {
          const double k = (std::min(bx, sx + 1.0) - std::max(ax, double(sx))) *
                           (std::min(by, sy + 1.0) - std::max(ay, double(sy)));
          const Rgb& c = src.at(sx, sy);
          sum = {sum.r + c.r * k, sum.g + c.g * k, sum.b + c.b * k};
          weight += k;
        }
      out.at(ox, oy) = scale(sum, 1 / weight);
    }
  return out;
}

// An icon: the plate alone on a transparent square, as RGBA rows of `size`
// pixels. A pixel's alpha is the share of its samples that fall on the plate.
std::vector<std::uint8_t> renderIcon(int size);

// ---- file formats

class Bytes {
 public:
  std::vector<std::uint8_t> data;
  void u8(unsigned v) { data.push_back(static_cast<std::uint8_t>(v)); }
  void u16(unsigned v) {
    u8(v & 0xFF);
    u8(v >> 8);
  }
  void u32(std::uint32_t v) {
    u16(v & 0xFFFF);
    u16(v >> 16);
  }
};

std::uint8_t channel(double v) {
  return static_cast<std::uint8_t>(std::lround(std::clamp(v, 0.0, 255.0)));
}

void infoHeader(Bytes& b, int width, int storedHeight, std::uint32_t imageBytes) {
  b.u32(40);
  b.u32(width);
  b.u32(storedHeight);  // positive: rows bottom-up
  b.u16(1);             // planes
  b.u16(24);            // bits per pixel, no palette
  b.u32(0);             // BI_RGB
  b.u32(imageBytes);
  b.u32(2835);  // 72 dpi
  b.u32(2835);
  b.u32(0);
  b.u32(0);
}

void pixelRows(Bytes& b, const Image& img) {
  for (int y = img.height - 1; y >= 0; --y) {
    for (int x = 0; x < img.width; ++x) {
      const Rgb& c = img.at(x, y);
      b.u8(channel(c.b));
      b.u8(channel(c.g));
      b.u8(channel(c.r));
    }
    for (int pad = img.width * 3; pad % 4 != 0; ++pad) b.u8(0);
  }
}

Bytes ico(const Image& img) {
  const std::uint32_t xorBytes = img.width * 3 * img.height;  // 96-byte rows need no padding
  const std::uint32_t andBytes = (img.width + 31) / 32 * 4 * img.height;
  Bytes b;
  b.u16(0);  // ICONDIR
  b.u16(1);
  b.u16(1);
  b.u8(img.width);  // ICONDIRENTRY
  b.u8(img.height);
  b.u8(0);
  b.u8(0);
  b.u16(1);
  b.u16(24);
  b.u32(40 + xorBytes + andBytes);
  b.u32(6 + 16);
  infoHeader(b, img.width, 2 * img.height, xorBytes + andBytes);  // the height counts the mask too
  pixelRows(b, img);
  for (std::uint32_t i = 0; i < andBytes; ++i) b.u8(0);  // every pixel opaque
  return b;
}

// An icon file of square 32-bit images with alpha, rows bottom-up, each with the mask
// that marks its fully transparent pixels (which are black, as readers leave them).
Bytes squareIcons(const std::vector<int>& sizes) {
  Bytes b;
  b.u16(0);  // ICONDIR
  b.u16(1);
  b.u16(static_cast<unsigned>(sizes.size()));
  std::uint32_t offset = 6 + 16 * static_cast<std::uint32_t>(sizes.size());
  std::vector<Bytes> images;
  for (int size : sizes) {
    const std::vector<std::uint8_t> rgba = renderIcon(size);
    const std::uint32_t colourBytes = size * 4 * size;
    const std::uint32_t maskStride = (size + 31) / 32 * 4;
    Bytes image;
    image.u32(40);
    image.u32(size);
    image.u32(2 * size);  // the height counts the mask too
    image.u16(1);
    image.u16(32);
    image.u32(0);
    image.u32(colourBytes + maskStride * size);
    image.u32(0);
    image.u32(0);
    image.u32(0);
    image.u32(0);
    for (int y = size - 1; y >= 0; --y)
      for (int x = 0; x < size; ++x) {
        const std::uint8_t* p = &rgba[(static_cast<std::size_t>(y) * size + x) * 4];
        const bool clear = p[3] == 0;
        for (std::uint8_t v : {p[2], p[1], p[0], p[3]}) image.u8(clear ? 0 : v);
      }
    for (int y = size - 1; y >= 0; --y)
      for (std::uint32_t byte = 0; byte < maskStride; ++byte) {
        unsigned bits = 0;
        for (int bit = 0; bit < 8; ++bit) {
          const int x = static_cast<int>(byte * 8) + bit;
          const bool clear =
              x >= size || rgba[(static_cast<std::size_t>(y) * size + x) * 4 + 3] == 0;
          bits |= (clear ? 1U : 0U) << (7 - bit);
        }
        image.u8(bits);
      }
    b.u8(size);  // ICONDIRENTRY
    b.u8(size);
    b.u8(0);
    b.u8(0);
    b.u16(1);
    b.u16(32);
    b.u32(static_cast<std::uint32_t>(image.data.size()));
    b.u32(offset);
    offset += static_cast<std::uint32_t>(image.data.size());
    images.push_back(std::move(image));
  }
  for (const Bytes& image : images)
    b.data.insert(b.data.end(), image.data.begin(), image.data.end());
  return b;
}

std::vector<std::uint8_t> renderIcon(int size) {
  const Plate p = iconPlate(size);
  std::vector<std::uint8_t> rgba;
  rgba.reserve(static_cast<std::size_t>(size) * size * 4);
  for (int y = 0; y < size; ++y)
    for (int x = 0; x < size; ++x) {
      Rgb sum;
      int covered = 0;
      for (int sy = 0; sy < kSamples; ++sy)
        for (int sx = 0; sx < kSamples; ++sx) {
          const double px = x + (sx + 0.5) / kSamples, py = y + (sy + 0.5) / kSamples;
          const double depth = plateDepth(p, px, py);
          if (depth < 0) continue;
          const Rgb c = plate(p, px, py, depth);
          sum = {sum.r + c.r, sum.g + c.g, sum.b + c.b};
          ++covered;
        }
      const Rgb c = covered ? scale(sum, 1.0 / covered) : Rgb{};
      rgba.insert(rgba.end(), {channel(c.r), channel(c.g), channel(c.b),
                               channel(255.0 * covered / (kSamples * kSamples))});
    }
  return rgba;
}

// The picture, and an icon of `size`, as Qt's images.
QImage qtImage(const Image& img) {
  QImage out(img.width, img.height, QImage::Format_RGB32);
  out.setDotsPerMeterX(2835);  // 72 dots per inch, as the bitmap has always said
  out.setDotsPerMeterY(2835);
  for (int y = 0; y < img.height; ++y)
    for (int x = 0; x < img.width; ++x) {
      const Rgb& c = img.at(x, y);
      out.setPixel(x, y, qRgb(channel(c.r), channel(c.g), channel(c.b)));
    }
  return out;
}

QImage qtIcon(int size) {
  const std::vector<std::uint8_t> rgba = renderIcon(size);
  QImage out(size, size, QImage::Format_ARGB32);
  for (int y = 0; y < size; ++y)
    for (int x = 0; x < size; ++x) {
      const std::uint8_t* p = &rgba[(static_cast<std::size_t>(y) * size + x) * 4];
      out.setPixel(x, y, qRgba(p[0], p[1], p[2], p[3]));
    }
  return out;
}

bool save(const std::string& path, const Bytes& b) {
  std::ofstream out(path, std::ios::binary);
  out.write(reinterpret_cast<const char*>(b.data.data()),
            static_cast<std::streamsize>(b.data.size()));
  return static_cast<bool>(out);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s <output-dir>\n", argv[0]);
    return 2;
  }
  const std::string dir = argv[1];
  const Image picture = render();
  // The icon is the plate's face out to its white frame, squeezed to the icon's shape.
  const Image icon = reduce(picture, kPlateLeft + 2, kPlateTop + 2, kPlateRight - 2,
                            kPlateBottom - 2, kIconWidth, kIconHeight);
  bool saved = qtImage(picture).save(QString::fromStdString(dir + "/Image1.bmp"), "BMP") &&
               save(dir + "/MAINICON.ico", ico(icon)) &&
               save(dir + "/icons.ico", squareIcons({16, 32, 48, 64}));
  for (int size : {16, 32, 48, 64, 128, 256})
    saved =
        saved && qtIcon(size).save(
                     QString::fromStdString(dir + "/icon-" + std::to_string(size) + ".png"), "PNG");
  if (!saved) {
    std::fprintf(stderr, "%s: cannot write into %s\n", argv[0], dir.c_str());
    return 1;
  }
  return 0;
}

// Where a window's frame lands, worked out in device pixels: on this machine's
// window managers' frames, at 1x, 1.5x and 2x, on screens with and without panels.
#include <QTest>
#include <algorithm>
#include <cmath>
#include <utility>

#include "gui/Placement.h"

namespace {

struct TAxisCase {
  double Ratio;
  int Origin, WholeStart, WholeLength, RoomStart, RoomLength;
  int Client;  // logical pixels
  int Before, After;
};

TPlacementAxis Axis(const TAxisCase& c) {
  TPlacementAxis a;
  a.Origin = c.Origin;
  a.Ratio = c.Ratio;
  a.WholeStart = c.WholeStart;
  a.WholeLength = c.WholeLength;
  a.RoomStart = c.RoomStart;
  a.RoomLength = c.RoomLength;
  a.ClientLength = int(std::lround(c.Client * c.Ratio));
  a.FrameBefore = c.Before;
  a.FrameAfter = c.After;
  return a;
}

}  // namespace

Q_DECLARE_METATYPE(TAnchor)

class TestPlacement : public QObject {
  Q_OBJECT
 private slots:
  void axis_data();
  void axis();
  void everyFrameFitsAndCentres();
  void clientRoomIsTheLongestThatFits();
};

void TestPlacement::axis_data() {
  QTest::addColumn<double>("ratio");
  QTest::addColumn<int>("origin");  // where the screen starts
  QTest::addColumn<int>("whole");   // its length, device pixels
  QTest::addColumn<int>("roomStart");
  QTest::addColumn<int>("roomLength");
  QTest::addColumn<int>("client");  // logical pixels
  QTest::addColumn<int>("before");  // the frame, device pixels
  QTest::addColumn<int>("after");
  QTest::addColumn<int>("place");  // the frame's own place, logical; -1: centred
  QTest::addColumn<int>("clientStart");
  QTest::addColumn<int>("frameStart");
  QTest::addColumn<TAnchor>("anchor");
  const auto row = [](const char* name) { return &QTest::newRow(name); };
  *row("openbox across, 1x") << 1.0 << 0 << 1280 << 0 << 1280 << 932 << 1 << 1 << -1 << 174 << 173
                             << TAnchor::Centred;
  // 1024 - 277 is odd: half a pixel from the centre, the earlier start of the two.
  *row("openbox down, 1x") << 1.0 << 0 << 1024 << 0 << 1024 << 252 << 20 << 5 << -1 << 393 << 373
                           << TAnchor::Centred;
  *row("no frame, 1x") << 1.0 << 0 << 1024 << 0 << 1024 << 252 << 0 << 0 << -1 << 386 << 386
                       << TAnchor::Centred;
  // Twice the scale: 1866 device pixels do not fit 1280, and a client at an even device
  // pixel puts a one-pixel border at an odd one: the first inside is 1, never -1.
  *row("openbox across, 2x") << 2.0 << 0 << 1280 << 0 << 1280 << 932 << 1 << 1 << -1 << 1 << 1
                             << TAnchor::AtStart;
  *row("no frame across, 2x") << 2.0 << 0 << 1280 << 0 << 1280 << 932 << 0 << 0 << -1 << 0 << 0
                              << TAnchor::AtStart;
  *row("icewm across, 2x") << 2.0 << 0 << 1280 << 0 << 1280 << 932 << 5 << 5 << -1 << 3 << 1
                           << TAnchor::AtStart;
  // 1024 - 529 = 495: the centre at 247.5; the client's even pixels give 246 or 248.
  *row("openbox down, 2x") << 2.0 << 0 << 1024 << 0 << 1024 << 252 << 20 << 5 << -1 << 134 << 248
                           << TAnchor::Centred;
  *row("fluxbox down, 2x") << 2.0 << 0 << 1024 << 0 << 1024 << 252 << 20 << 4 << -1 << 134 << 248
                           << TAnchor::Centred;
  // At 1.5x a logical pixel is one device pixel or two.
  *row("openbox across, 1.5x") << 1.5 << 0 << 1280 << 0 << 1280 << 932 << 1 << 1 << -1 << 1 << 1
                               << TAnchor::AtStart;
  *row("openbox down, 1.5x") << 1.5 << 0 << 1024 << 0 << 1024 << 252 << 20 << 5 << -1 << 220 << 310
                             << TAnchor::Centred;
  // A panel of 100 pixels above: the centred frame would reach under it.
  *row("under a top panel") << 1.0 << 0 << 1024 << 100 << 924 << 850 << 20 << 5 << -1 << 120 << 100
                            << TAnchor::AtStart;
  // A bottom panel leaves too little room: the frame starts at the top.
  *row("too tall for the room") << 1.0 << 0 << 1024 << 0 << 900 << 900 << 20 << 5 << -1 << 20 << 0
                                << TAnchor::AtStart;
  // The About window at its place, 400 and 295, and at 2x moved in only as far as needed.
  *row("About across at its place")
      << 1.0 << 0 << 1280 << 0 << 1280 << 442 << 1 << 1 << 400 << 401 << 400 << TAnchor::AtPlace;
  *row("About across, 2x") << 2.0 << 0 << 1280 << 0 << 1280 << 442 << 1 << 1 << 400 << 197 << 393
                           << TAnchor::AtEnd;
  *row("About down, 2x") << 2.0 << 0 << 1024 << 0 << 1024 << 327 << 20 << 5 << 295 << 182 << 344
                         << TAnchor::AtEnd;
  *row("About down, 2x, a task bar below")
      << 2.0 << 0 << 1024 << 0 << 1000 << 327 << 24 << 5 << 295 << 170 << 316 << TAnchor::AtEnd;
  // A second screen to the right: its origin is the same in logical pixels.
  *row("second screen, 2x") << 2.0 << 1280 << 1920 << 1280 << 1920 << 932 << 0 << 0 << -1 << 1294
                            << 1308 << TAnchor::Centred;
  // At 3x no client puts the frame at 0, the one start that fits: the next after it.
  *row("no exact fit, 3x") << 3.0 << 0 << 100 << 0 << 100 << 33 << 1 << 0 << -1 << 1 << 2
                           << TAnchor::Centred;
}

void TestPlacement::axis() {
  QFETCH(double, ratio);
  QFETCH(int, origin);
  QFETCH(int, whole);
  QFETCH(int, roomStart);
  QFETCH(int, roomLength);
  QFETCH(int, client);
  QFETCH(int, before);
  QFETCH(int, after);
  QFETCH(int, place);
  QFETCH(int, clientStart);
  QFETCH(int, frameStart);
  QFETCH(TAnchor, anchor);
  const TPlacementAxis a =
      Axis({ratio, origin, origin, whole, roomStart, roomLength, client, before, after});
  const TAxisPlace p = place < 0 ? CentreOnAxis(a) : KeepOnAxis(a, place);
  QCOMPARE(p.ClientStart, clientStart);
  QCOMPARE(p.FrameStart, frameStart);
  QCOMPARE(p.FrameStart, DevicePixel(a, p.ClientStart) - before);
  QCOMPARE(p.Anchor, anchor);
}

// Over every ratio, frame and size: a frame that fits the room stays inside it, with its
// centre as near the screen's as a logical pixel's step allows; one that does not starts
// inside, as early as it can.
void TestPlacement::everyFrameFitsAndCentres() {
  const std::pair<int, int> frames[] = {{0, 0}, {1, 1}, {5, 5}, {20, 5}, {0, 37}, {3, 30}};
  const std::pair<int, int> rooms[] = {{0, 1024}, {30, 994}, {0, 1000}};
  for (double ratio : {1.0, 1.25, 1.5, 1.75, 2.0, 2.5, 3.0}) {
    for (const auto& [before, after] : frames) {
      for (int client = 100; client <= 1400; client += 37) {
        for (const auto& [roomStart, roomLength] : rooms) {
          const TPlacementAxis a =
              Axis({ratio, 0, 0, 1024, roomStart, roomLength, client, before, after});
          const TAxisPlace p = CentreOnAxis(a);
          const int outer = a.ClientLength + before + after;
          const int last = roomStart + roomLength - outer;
          const QByteArray what = QByteArray::number(ratio) + "x, frame " +
                                  QByteArray::number(before) + "+" + QByteArray::number(after) +
                                  ", client " + QByteArray::number(client) + ", room from " +
                                  QByteArray::number(roomStart);
          QVERIFY2(p.FrameStart >= roomStart, what);
          QVERIFY2(p.FrameStart == DevicePixel(a, p.ClientStart) - before, what);
          // The first client position whose frame starts inside the room.
          int first = -100;
          while (DevicePixel(a, first) - before < roomStart) ++first;
          if (last < roomStart) {
            QVERIFY2(p.ClientStart == first, what);
            continue;
          }
          bool fits = false;
          for (int c = first; DevicePixel(a, c) - before <= last; ++c) fits = true;
          QVERIFY2(!fits || p.FrameStart <= last, what);
          const double ideal = (1024 - outer) / 2.0;
          if (ideal - roomStart >= ratio && last - ideal >= ratio)
            QVERIFY2(std::abs(p.FrameStart - ideal) <= std::max(1.0, std::ceil(ratio) / 2), what);
        }
      }
    }
  }
}

// The room a form narrows to: its frame then lies inside the available area, placed
// as it is placed, and one logical pixel more would not fit anywhere.
void TestPlacement::clientRoomIsTheLongestThatFits() {
  const std::pair<int, int> frames[] = {{0, 0}, {1, 1}, {5, 5}, {20, 5}, {3, 30}};
  const std::pair<int, int> rooms[] = {{0, 1280}, {30, 1250}, {0, 1000}, {1, 7}};
  for (double ratio : {1.0, 1.25, 1.5, 1.75, 2.0, 2.5, 3.0}) {
    for (const auto& frame : frames) {
      for (const auto& area : rooms) {
        const int before = frame.first, after = frame.second;
        const int roomStart = area.first, roomLength = area.second;
        TPlacementAxis a = Axis({ratio, 0, 0, 1280, roomStart, roomLength, 0, before, after});
        const int room = ClientRoom(a);
        const QByteArray what = QByteArray::number(ratio) + "x, frame " +
                                QByteArray::number(before) + "+" + QByteArray::number(after) +
                                ", room " + QByteArray::number(roomStart) + "+" +
                                QByteArray::number(roomLength) + ": " + QByteArray::number(room);
        const auto fitsSomewhere = [&](int client) {
          const int outer = int(std::lround(client * ratio)) + before + after;
          for (int c = -100; c < 2000; ++c) {
            const int frame = DevicePixel(a, c) - before;
            if (frame >= roomStart && frame + outer <= roomStart + roomLength) return true;
          }
          return false;
        };
        QVERIFY2(room >= 0, what);
        QVERIFY2(!fitsSomewhere(room + 1), what);
        if (room == 0) continue;
        QVERIFY2(fitsSomewhere(room), what);
        a.ClientLength = int(std::lround(room * ratio));
        const TAxisPlace p = CentreOnAxis(a);
        QVERIFY2(p.FrameStart >= roomStart, what);
        QVERIFY2(p.FrameStart + a.ClientLength + before + after <= roomStart + roomLength, what);
      }
    }
  }
}

QTEST_APPLESS_MAIN(TestPlacement)
#include "tst_placement.moc"

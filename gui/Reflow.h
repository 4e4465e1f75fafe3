// A form's frame laid out anew in a width its layout does not fit, from the layout
// itself: the frame's controls in rows, as their heights overlap there, each row on
// one line where it fits and broken into lines where it does not; a control with
// others lying inside it (a captioned frame and its box) moves as one. Captions too
// long for their control wrap, and what lies below moves down to make room.
#pragma once

#include <QRect>
#include <vector>

class QWidget;

class TReflow {
 public:
  // `frame`'s controls as the layout placed them. `stretching` take their line's
  // whole width (and a box inside one the frame's), `following` keep to its right.
  TReflow(QWidget* frame, std::vector<QWidget*> stretching, const std::vector<QWidget*>& following);

  // Every control back where the layout put it.
  void Restore() const;

  // Lays the controls out with the frame `width` wide, the rows as far apart as the
  // layout sets them or, `tight`, as close as its closest two; gives the frame's height.
  int LayOut(int width, bool tight) const;

 private:
  enum class TRole { Stays, Stretches, Follows };
  struct TPlaced {
    QWidget* Widget;
    QRect Place;  // as the layout has it
    bool Wraps;   // a label's word wrap, as the layout has it
  };
  struct TUnit {
    TPlaced Head;
    std::vector<TPlaced> Inside;
    TRole Role;
    int Caption;  // a frame's caption's height, as the layout has it
  };
  struct TRow {
    std::vector<std::size_t> Units;  // left to right
    int Top, Bottom;
  };

  // The unit placed at `x`, `y` and `width` wide (its height its own): its height.
  int Place(const TUnit& unit, int x, int y, int width) const;
  // One row from `y`, no control past the column `right`: its height.
  int LayRow(const TRow& row, int y, int right, int lineGap) const;

  QWidget* Frame_;
  QRect FramePlace_;
  std::vector<TUnit> Units_;
  std::vector<TRow> Rows_;
  std::vector<QWidget*> Stretching_;
};

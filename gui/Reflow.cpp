#include "gui/Reflow.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QStyle>
#include <QStyleOptionButton>
#include <QWidget>
#include <algorithm>
#include <climits>
#include <utility>

#include "gui/Style.h"

namespace {

bool Among(const std::vector<QWidget*>& widgets, const QWidget* w) {
  return std::find(widgets.begin(), widgets.end(), w) != widgets.end();
}

int CaptionHeight(const QWidget* w) {
  const auto* box = qobject_cast<const QGroupBox*>(w);
  return box ? GroupBoxCaption(box).height() : 0;
}

// The height a control needs `width` wide, where less than its layout gives it makes
// its caption wrap: a label's text, a check box's caption, a frame's caption.
int HeightAt(QWidget* w, const QRect& designed, int designedCaption, int width) {
  const int height = designed.height();
  if (auto* label = qobject_cast<QLabel*>(w)) {
    if (width >= label->sizeHint().width()) return height;
    label->setWordWrap(true);
    return std::max(height, label->heightForWidth(width));
  }
  if (auto* box = qobject_cast<QCheckBox*>(w)) {
    QStyleOptionButton option;
    option.initFrom(box);
    option.text = box->text();
    const int room =
        box->style()->subElementRect(QStyle::SE_CheckBoxContents, &option, box).width();
    if (box->fontMetrics().size(Qt::TextShowMnemonic, box->text()).width() <= room) return height;
    return std::max(height, WrappedHeight(box->fontMetrics(), box->text(), room));
  }
  if (qobject_cast<QGroupBox*>(w)) return height + CaptionHeight(w) - designedCaption;
  return height;
}

}  // namespace

TReflow::TReflow(QWidget* frame, std::vector<QWidget*> stretching,
                 const std::vector<QWidget*>& following)
    : Frame_(frame), FramePlace_(frame->geometry()), Stretching_(std::move(stretching)) {
  std::vector<QWidget*> controls;
  for (QObject* child : frame->children())
    if (auto* w = qobject_cast<QWidget*>(child); w && !w->isWindow() && !w->isHidden())
      controls.push_back(w);
  const auto placed = [](QWidget* w) {
    const auto* label = qobject_cast<const QLabel*>(w);
    return TPlaced{w, w->geometry(), label && label->wordWrap()};
  };
  // A control that lies inside another's place goes with it.
  const auto holder = [&](const QWidget* w) -> QWidget* {
    for (QWidget* other : controls)
      if (other != w && other->geometry().contains(w->geometry())) return other;
    return nullptr;
  };
  for (QWidget* w : controls) {
    if (holder(w)) continue;
    const TRole role = Among(Stretching_, w) ? TRole::Stretches
                       : Among(following, w) ? TRole::Follows
                                             : TRole::Stays;
    Units_.push_back({placed(w), {}, role, CaptionHeight(w)});
  }
  for (QWidget* w : controls)
    if (QWidget* h = holder(w))
      for (TUnit& unit : Units_)
        if (unit.Head.Widget == h) unit.Inside.push_back(placed(w));

  // Rows: the units whose heights overlap, from the top; each row from the left.
  std::vector<std::size_t> order(Units_.size());
  for (std::size_t i = 0; i < order.size(); ++i) order[i] = i;
  std::sort(order.begin(), order.end(), [this](std::size_t a, std::size_t b) {
    return Units_[a].Head.Place.top() < Units_[b].Head.Place.top();
  });
  for (const std::size_t i : order) {
    const QRect& place = Units_[i].Head.Place;
    if (Rows_.empty() || place.top() > Rows_.back().Bottom)
      Rows_.push_back({{}, place.top(), place.bottom()});
    Rows_.back().Units.push_back(i);
    Rows_.back().Bottom = std::max(Rows_.back().Bottom, place.bottom());
  }
  for (TRow& row : Rows_)
    std::sort(row.Units.begin(), row.Units.end(), [this](std::size_t a, std::size_t b) {
      return Units_[a].Head.Place.left() < Units_[b].Head.Place.left();
    });
}

void TReflow::Restore() const {
  Frame_->setGeometry(FramePlace_);
  for (const TUnit& unit : Units_) {
    unit.Head.Widget->setGeometry(unit.Head.Place);
    if (auto* label = qobject_cast<QLabel*>(unit.Head.Widget)) label->setWordWrap(unit.Head.Wraps);
    for (const TPlaced& p : unit.Inside) p.Widget->setGeometry(p.Place);
  }
}

int TReflow::Place(const TUnit& unit, int x, int y, int width) const {
  const QRect& designed = unit.Head.Place;
  unit.Head.Widget->setGeometry(x, y, width, designed.height());
  const int height = HeightAt(unit.Head.Widget, designed, unit.Caption, width);
  unit.Head.Widget->setGeometry(x, y, width, height);
  // What lies inside keeps its place in it, below a caption grown by its new lines, and
  // a box that stretches keeps its margin to the right.
  const int grown = height - designed.height();
  for (const TPlaced& p : unit.Inside) {
    const int left = p.Place.left() - designed.left();
    const int w = Among(Stretching_, p.Widget) ? width - left - (designed.right() - p.Place.right())
                                               : p.Place.width();
    p.Widget->setGeometry(x + left, y + p.Place.top() - designed.top() + grown, w,
                          p.Place.height());
  }
  return height;
}

int TReflow::LayRow(const TRow& row, int y, int right, int lineGap) const {
  const auto& designedOf = [this](std::size_t i) -> const QRect& { return Units_[i].Head.Place; };
  // A stretching unit keeps its own margin to the frame's right edge.
  const auto ownRight = [&](std::size_t i) {
    return Frame_->width() - (FramePlace_.width() - 1 - designedOf(i).right()) - 1;
  };
  // The layout's gap before each unit, from the one to its left.
  const auto gapBefore = [&](std::size_t k) {
    return k == 0 ? 0
                  : std::max(0, designedOf(row.Units[k]).left() -
                                    designedOf(row.Units[k - 1]).right() - 1);
  };

  // On one line: each at its place, those that follow the right edge moved with it.
  int followRight = INT_MIN;
  for (const std::size_t i : row.Units)
    if (Units_[i].Role == TRole::Follows)
      followRight = std::max(followRight, designedOf(i).right());
  const int shift = followRight == INT_MIN ? 0 : std::min(0, right - followRight);
  bool fits = true;
  int reached = INT_MIN;
  for (std::size_t k = 0; k < row.Units.size(); ++k) {
    const std::size_t i = row.Units[k];
    const QRect& d = designedOf(i);
    const int x = d.left() + (Units_[i].Role == TRole::Follows ? shift : 0);
    const int end = Units_[i].Role == TRole::Stretches ? ownRight(i) : x + d.width() - 1;
    if (end > right && Units_[i].Role != TRole::Stretches) fits = false;
    if (reached != INT_MIN && x <= reached + std::min(gapBefore(k), 1)) fits = false;
    if (Units_[i].Role == TRole::Stretches && end - x < d.height()) fits = false;
    reached = end;
  }
  if (fits) {
    int height = 0;
    for (const std::size_t i : row.Units) {
      const QRect& d = designedOf(i);
      const int x = d.left() + (Units_[i].Role == TRole::Follows ? shift : 0);
      const int width = Units_[i].Role == TRole::Stretches ? ownRight(i) - x + 1 : d.width();
      height =
          std::max(height, d.top() - row.Top + Place(Units_[i], x, y + d.top() - row.Top, width));
    }
    return height;
  }

  // Broken into lines from the row's left, as many units to a line as fit with the
  // layout's gaps; a stretching unit has a line of its own. Units that follow the
  // right edge keep to it.
  int left = INT_MAX;
  for (const std::size_t i : row.Units) left = std::min(left, designedOf(i).left());
  std::vector<std::vector<std::size_t>> lines;  // indices into row.Units
  int cursor = left;
  for (std::size_t k = 0; k < row.Units.size(); ++k) {
    const std::size_t i = row.Units[k];
    const bool stretches = Units_[i].Role == TRole::Stretches;
    const int width =
        stretches ? ownRight(i) - left + 1 : std::min(designedOf(i).width(), right - left + 1);
    const bool alone =
        stretches ||
        (!lines.empty() && Units_[row.Units[lines.back().front()]].Role == TRole::Stretches);
    if (lines.empty() || alone || cursor + gapBefore(k) + width - 1 > right) {
      lines.emplace_back();
      cursor = left;
    } else {
      cursor += gapBefore(k);
    }
    lines.back().push_back(k);
    cursor += width;
  }
  int lineTop = y;
  for (const auto& line : lines) {
    int top = INT_MAX;
    for (const std::size_t k : line) top = std::min(top, designedOf(row.Units[k]).top());
    std::vector<int> xs(line.size()), widths(line.size());
    int x = left;
    for (std::size_t n = 0; n < line.size(); ++n) {
      const std::size_t i = row.Units[line[n]];
      widths[n] = Units_[i].Role == TRole::Stretches
                      ? ownRight(i) - left + 1
                      : std::min(designedOf(i).width(), right - left + 1);
      if (n > 0) x += gapBefore(line[n]);
      xs[n] = x;
      x += widths[n];
    }
    int end = right + 1;
    for (std::size_t n = line.size(); n-- > 0;) {
      if (Units_[row.Units[line[n]]].Role != TRole::Follows) break;
      xs[n] = std::max(xs[n], end - widths[n]);
      end = xs[n] - (n > 0 ? gapBefore(line[n]) : 0);
    }
    int height = 0;
    for (std::size_t n = 0; n < line.size(); ++n) {
      const std::size_t i = row.Units[line[n]];
      const int offset = designedOf(i).top() - top;
      height = std::max(height, offset + Place(Units_[i], xs[n], lineTop + offset, widths[n]));
    }
    lineTop += height + lineGap;
  }
  return lineTop - lineGap - y;
}

int TReflow::LayOut(int width, bool tight) const {
  Restore();
  if (Rows_.empty()) return FramePlace_.height();
  Frame_->resize(width, FramePlace_.height());
  // Everything but the frames keeps the margin of the frames nearest the right edge.
  int margin = INT_MAX;
  for (const TUnit& unit : Units_)
    if (unit.Role == TRole::Stretches)
      margin = std::min(margin, FramePlace_.width() - 1 - unit.Head.Place.right());
  if (margin == INT_MAX)
    for (const TUnit& unit : Units_)
      margin = std::min(margin, FramePlace_.width() - 1 - unit.Head.Place.right());
  margin = std::max(margin, 0);
  int closest = INT_MAX;
  for (std::size_t r = 1; r < Rows_.size(); ++r)
    closest = std::min(closest, Rows_[r].Top - Rows_[r - 1].Bottom - 1);
  closest = closest == INT_MAX ? 0 : std::max(closest, 0);

  int y = Rows_.front().Top;
  for (std::size_t r = 0; r < Rows_.size(); ++r) {
    if (r > 0) y += tight ? closest : std::max(0, Rows_[r].Top - Rows_[r - 1].Bottom - 1);
    y += LayRow(Rows_[r], y, width - 1 - margin, closest);
  }
  const int height = y + FramePlace_.height() - 1 - Rows_.back().Bottom;
  Frame_->resize(width, height);
  return height;
}

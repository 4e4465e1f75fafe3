#include "gui/TextUnits.h"

#include <QTextBoundaryFinder>
#include <algorithm>
#include <vector>

#include "core/Series.h"

namespace {

// What stands between two entries of either list, or any space.
bool Divides(QChar c) {
  if (c.isSpace()) return true;
  for (const bool noCommas : {false, true})
    for (const char s : ListSeparator(noCommas))
      if (c == QLatin1Char(s)) return true;
  return false;
}

// Where a word starts, other than at the text's start.
bool WordStartsAt(const QString& text, int at) {
  return at > 0 && at < int(text.size()) && !Divides(text[at]) && Divides(text[at - 1]);
}

// Each word runs from its start to the next one's, with the separator after it, as
// a reader steps from word start to word start; what precedes the first is a piece.
std::vector<int> WordEdges(const QString& text) {
  std::vector<int> edges{0};
  for (int at = 1; at < int(text.size()); ++at)
    if (WordStartsAt(text, at)) edges.push_back(at);
  if (!text.isEmpty()) edges.push_back(int(text.size()));
  return edges;
}

// Where the pieces of `text` meet, its start and end included. Walked forward only,
// each boundary past the one before: the walk ends at the text's end. (Qt's own
// walk, looking for the word at the end offset, never ends.)
std::vector<int> Edges(const QString& text, QAccessible::TextBoundaryType boundary) {
  const int length = int(text.size());
  std::vector<int> edges{0};
  QTextBoundaryFinder::BoundaryType type = QTextBoundaryFinder::Grapheme;
  switch (boundary) {
    case QAccessible::CharBoundary:
      type = QTextBoundaryFinder::Grapheme;
      break;
    case QAccessible::WordBoundary:
      return WordEdges(text);
    case QAccessible::SentenceBoundary:
      type = QTextBoundaryFinder::Sentence;
      break;
    default:  // a line, a paragraph or no boundary: the one line
      if (length > 0) edges.push_back(length);
      return edges;
  }
  QTextBoundaryFinder finder(type, text);
  for (qsizetype at = finder.toNextBoundary(); at > edges.back() && at < length;
       at = finder.toNextBoundary())
    edges.push_back(int(at));
  if (length > 0) edges.push_back(length);
  return edges;
}

// The pieces of a text and the one that holds an offset.
struct TPieces {
  std::vector<int> Edges;
  int Count = 0;   // pieces
  int Index = -1;  // the one at the offset; Count where none holds it
  int Length = 0;

  TTextUnit Piece(int index) const {
    if (index < 0) return {0, 0};
    if (index >= Count) return {Length, Length};
    return {Edges[std::size_t(index)], Edges[std::size_t(index) + 1]};
  }
};

// Empty for an offset outside the text.
bool Find(const QString& text, int offset, QAccessible::TextBoundaryType boundary, TPieces& p) {
  p.Length = int(text.size());
  if (offset == -1) offset = p.Length;
  if (offset < 0 || offset > p.Length) return false;
  p.Edges = Edges(text, boundary);
  p.Count = int(p.Edges.size()) - 1;
  p.Index = int(std::upper_bound(p.Edges.begin(), p.Edges.end(), offset) - p.Edges.begin()) - 1;
  // The end offset holds no character, but it is still on the last word and line.
  if (p.Index == p.Count && boundary != QAccessible::CharBoundary && p.Count > 0) --p.Index;
  return true;
}

}  // namespace

TTextUnit TextUnitAt(const QString& text, int offset, QAccessible::TextBoundaryType boundary) {
  TPieces p;
  return Find(text, offset, boundary, p) ? p.Piece(p.Index) : TTextUnit{};
}

TTextUnit TextUnitBefore(const QString& text, int offset, QAccessible::TextBoundaryType boundary) {
  TPieces p;
  return Find(text, offset, boundary, p) ? p.Piece(p.Index - 1) : TTextUnit{};
}

TTextUnit TextUnitAfter(const QString& text, int offset, QAccessible::TextBoundaryType boundary) {
  TPieces p;
  return Find(text, offset, boundary, p) ? p.Piece(p.Index + 1) : TTextUnit{};
}

int WordStep(const QString& text, int position, bool forward) {
  const int length = int(text.size());
  position = std::clamp(position, 0, length);
  if (forward) {
    do ++position;
    while (position < length && !WordStartsAt(text, position));
    return std::min(position, length);
  }
  while (position > 0 && !WordStartsAt(text, --position)) {
  }
  return position;
}

// The pieces of a one-line text that a screen reader asks for around an offset:
// a character, a word (or what lies between two words), a sentence, the line.
// Every offset from 0 to the text's length, the end included, has an answer.
// A word is an entry of a list, with the separator that follows it: ", " between two
// series is no word of its own.
#pragma once

#include <QAccessible>
#include <QString>

// Where a piece starts and ends; both -1 for an offset outside the text.
struct TTextUnit {
  int Start = -1;
  int End = -1;
  bool operator==(const TTextUnit&) const = default;
};

// The piece that holds `offset` (-1 stands for the end). At the end offset, which
// holds no character, it is the last word, sentence or line, and no character.
TTextUnit TextUnitAt(const QString& text, int offset, QAccessible::TextBoundaryType boundary);
// The piece before that one, and the one after; empty where there is none.
TTextUnit TextUnitBefore(const QString& text, int offset, QAccessible::TextBoundaryType boundary);
TTextUnit TextUnitAfter(const QString& text, int offset, QAccessible::TextBoundaryType boundary);

// Where a step of one word from `position` lands, as Ctrl+Right and Ctrl+Left go:
// forward, the start of the next word (the end after the last); back, the start of
// the word the position lies in or after.
int WordStep(const QString& text, int position, bool forward);

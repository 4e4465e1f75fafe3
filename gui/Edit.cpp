#include "gui/Edit.h"

#include <QValidator>
#include <algorithm>

namespace {

bool IsLineBreak(QChar c) { return c == u'\n' || c == u'\r'; }

// Every change of the box's text passes here before it is taken, with the caret
// after what was inserted. The box never holds a line break, so one in the new text
// lies in the inserted part: from there up to the caret goes, and the change stays
// one change.
class TFirstLineValidator : public QValidator {
 public:
  using QValidator::QValidator;

  State validate(QString& input, int& pos) const override {
    const auto first = std::find_if(input.cbegin(), input.cend(), IsLineBreak);
    if (first == input.cend()) return Acceptable;
    const qsizetype brk = first - input.cbegin();
    // The inserted text ends at the caret: from its first break to there goes.
    input.remove(brk, std::max<qsizetype>(pos, brk + 1) - brk);
    // A break the caret did not pass goes as well: the box never holds one.
    input.removeIf(IsLineBreak);
    pos = int(brk);
    return Acceptable;
  }
};

}  // namespace

TEdit::TEdit(QWidget* parent) : QLineEdit(parent) { setValidator(new TFirstLineValidator(this)); }

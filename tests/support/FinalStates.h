// The final-state table of the update cycle for Qt tests: the shared table's
// rows with QString texts.
#pragma once

#include <QList>
#include <QString>

#include "tests/support/FinalStateTable.h"

struct TFinalState {
  QString Name, Typed;
  bool Lowercase = false, NoCommas = false;
  QString Edit1, Edit2Start, Edit2End;
  int Edit2Length = 0;
  QString Edit3Start, Edit3End;
  int Edit3Length = 0;
};

inline QList<TFinalState> FinalStates() {
  QList<TFinalState> rows;
  for (const TFinalStateRow& r : ReadFinalStates()) {
    const auto q = [](const std::string& utf8) { return QString::fromStdString(utf8); };
    rows.append({q(r.Name), q(r.Typed), r.Lowercase, r.NoCommas, q(r.Edit1), q(r.Edit2Start),
                 q(r.Edit2End), r.Edit2Length, q(r.Edit3Start), q(r.Edit3End), r.Edit3Length});
  }
  return rows;
}

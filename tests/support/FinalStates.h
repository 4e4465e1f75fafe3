// The final-state table of the update cycle for Qt tests: the shared table's
// rows with QString texts, one row a test case.
#pragma once

#include <QList>
#include <QMetaType>
#include <QString>
#include <QStringList>

#include "tests/support/FinalStateTable.h"

struct TFinalState {
  QString Name, Typed;
  TSeriesOptions Options;
  QStringList Ticked;
  QString Edit1, Edit2Start, Edit2End;
  int Edit2Length = 0;
  QString Edit3Start, Edit3End;
  int Edit3Length = 0;
};
Q_DECLARE_METATYPE(TFinalState)

inline QList<TFinalState> FinalStates() {
  QList<TFinalState> rows;
  for (const TFinalStateRow& r : ReadFinalStates()) {
    const auto q = [](const std::string& utf8) { return QString::fromStdString(utf8); };
    QStringList ticked;
    for (const std::string& box : r.Ticked) ticked << q(box);
    rows.append({q(r.Name), q(r.Typed), r.Options, ticked, q(r.Edit1), q(r.Edit2Start),
                 q(r.Edit2End), r.Edit2Length, q(r.Edit3Start), q(r.Edit3End), r.Edit3Length});
  }
  return rows;
}

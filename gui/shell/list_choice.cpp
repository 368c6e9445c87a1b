/*
 * Finds selected rows by walking the cells of a list, and recognises double clicks by comparing
 * row and time with the previous click.
 */
#include "gui/shell/list_choice.h"

#include "platform/hostclock/hostclock.h"
#include "platform/ndtk/ndlbox.h"

std::vector<int> SelectedDataRows(NDLBox* list) {
  std::vector<int> rows;
  const int keepRow = list->QueryCurRow(), keepCol = list->QueryCurCol();
  for (int r = 1; r <= list->QueryRows(); ++r)
    for (int c = 1; c <= list->QueryCols(); ++c) {
      list->GoCell(r, c);
      if (list->IsCellSelected()) {
        rows.push_back(r);
        break;
      }
    }
  list->GoCell(keepRow, keepCol);
  return rows;
}

bool ListDoubleClick::Click(int row) {
  const int64_t now = HostClock::Get().NowMs();
  const bool twice = row >= 1 && row == row_ && now - at_ <= kIntervalMs;
  // Forgetting the row after a double click keeps a quick third click from counting as another.
  row_ = twice ? -1 : row;
  at_ = now;
  return twice;
}

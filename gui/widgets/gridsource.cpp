/*
 * Gives a source working defaults, so a derived class overrides just the operations its kinds of
 * cells need. Getters fill neutral values or leave the caller's preset alone, and setters drop the
 * edit. DeferMessage is the one call that goes the other way, from the source to its grid.
 */
#include "gui/widgets/gridsource.h"

#include "gui/widgets/grid.h"

void GridSource::GetSize(int& rows, int& columns) { rows = columns = 0; }

// The preset width stays in force.
void GridSource::GetColumnWidth(int, short&) {}

void GridSource::GetMultiChoiceInfo(int, int, GridChoiceInfo& info) {
  info.separator.reset();
  info.list.reset();
}

void GridSource::GetListChoices(int, int, GridChoices& choices) {
  choices.list.reset();
  choices.editable = 0;
}

void GridSource::GetBoolChoices(int, int, GridChoices& choices) {
  choices.list.reset();
  choices.editable = 0;
}

void GridSource::GetNumberFormat(int, int, GridNumberFormat& format) {
  format.bits = 16;
  format.base = 16;
}

// Sets just the base; the bit count remains as the caller preset it.
void GridSource::GetMaskFormat(int, int, GridNumberFormat& format) { format.base = 10; }

void GridSource::GetRange(int, int, GridRange& range) {
  // A zero step selects the line editor; the base is left to the caller.
  range.minimum = range.maximum = range.step = 0;
}

void GridSource::GetParams(int, int, GridParams& params) {
  params.text.reset();
  params.colour = 255;
}

void GridSource::GetMultiChoiceValue(int, int, std::optional<std::string>& value) { value.reset(); }

void GridSource::GetListValue(int, int, GridChoiceValue& value) {
  // With neither a valid index nor a text, the cell falls back to its first item.
  value.index = -1;
  value.text.reset();
}

void GridSource::GetBoolValue(int, int, GridChoiceValue& value) {
  value.index = 0;
  value.text.reset();
}

void GridSource::GetNumberValue(int, int, GridNumberValue& value) { value = {}; }

void GridSource::GetMaskValue(int, int, GridMaskValue& value) {
  // Zero mask words mark all 64 bits as don't-care, unlike the preset of all ones.
  value.low = value.high = value.maskLow = value.maskHigh = 0;
}

void GridSource::GetRangeValue(int, int, uint32_t& value) { value = 0; }

void GridSource::SetMultiChoiceValue(int, int, const std::string&) {}

void GridSource::SetListValue(int, int, const GridChoiceValue&) {}

void GridSource::SetBoolValue(int, int, const GridChoiceValue&) {}

void GridSource::SetNumberValue(int, int, const GridNumberValue&) {}

void GridSource::SetMaskValue(int, int, const GridMaskValue&) {}

void GridSource::SetRangeValue(int, int, uint32_t) {}

// Leaves reread untouched, so this default does not itself ask the cell to read its params again.
void GridSource::SetParams(int, int, GridTextChange&) {}

void GridSource::CellChanged(int, int) {}

void GridSource::SelectionChanged(int, int) {}

void GridSource::DeferMessage(const std::string& text, const std::string& button, bool blank) {
  // The pointer is null until a grid's constructor sets it; a message sent earlier is dropped, not
  // queued.
  if (grid_) grid_->DeferMessage(text, button, blank);
}

/*
 * Keeps the list of views on a value and pushes the value into them as text, at registration and
 * at each SetValue.
 */
#include "platform/ndtk/ndds.h"

#include <algorithm>

#include "platform/ndtk/ndwgt.h"

void NDDs::RegisterView(NDWgt* view) {
  // A repeated registration is ignored, so a view gets each change once.
  if (std::find(views_.begin(), views_.end(), view) == views_.end()) views_.push_back(view);
}

void NDDs::UnregisterView(NDWgt* view) { std::erase(views_, view); }

void NDVarDs::RegisterView(NDWgt* view) {
  NDDs::RegisterView(view);
  view->SetText(value_);
}

void NDVarDs::SetValue(const std::string& value) {
  value_ = value;
  for (NDWgt* v : QueryViews()) v->SetText(value);
}

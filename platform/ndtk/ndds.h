// Data sources: a value that every registered view shows.
#pragma once

#include <string>
#include <vector>

class NDWgt;

class NDDs {
 public:
  virtual ~NDDs() = default;
  void RegisterView(NDWgt* view);
  void UnregisterView(NDWgt* view);
  const std::vector<NDWgt*>& QueryViews() const { return views_; }

 private:
  std::vector<NDWgt*> views_;
};

class NDVarDs : public NDDs {
 public:
  // A view shows the value from its registration on.
  void RegisterView(NDWgt* view);
  void SetValue(const std::string& value);
  const std::string& QueryValue() const { return value_; }

 private:
  std::string value_;
};

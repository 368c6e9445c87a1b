// The comma-separated tokens of a performance setup value
// ("name,gnt,req", "mode,samples,command,address").
#pragma once

#include <string>
#include <vector>

inline std::vector<std::string> setting_tokens(const char* value) {
  std::vector<std::string> out;
  const std::string s(value);
  for (size_t from = 0;;) {
    const size_t comma = s.find(',', from);
    out.push_back(s.substr(from, comma == std::string::npos ? std::string::npos : comma - from));
    if (comma == std::string::npos) return out;
    from = comma + 1;
  }
}

// Token i, or null when it is missing or empty.
inline const char* setting_token(const std::vector<std::string>& tokens, size_t i) {
  return i < tokens.size() && !tokens[i].empty() ? tokens[i].c_str() : nullptr;
}

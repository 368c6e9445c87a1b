/*
 * Holds the fixed data of the three text editors and the string searches they need, with no window
 * or card involved. One index from 0 to 2 picks an editor in both kEditorKinds and kTemplates, so
 * their rows must stay in the same order. The popup menu gets its entries from TemplateItems() and
 * the text for a chosen label from TemplateText(). LineRange() and FindNoCase() work on byte
 * offsets into the text and report a miss as nullopt or npos.
 */
#include "gui/classic/textedit_model.h"

#include <algorithm>
#include <cctype>

// clang-format off
const EditorKindInfo kEditorKinds[3] = {
    {"Master Transactions", "MasterTransactions", "MasterXactEditor.Box", WinKind::MasterXactEditor, "Xaction"},
    {"Master Attributes",   "MasterAttributes",   "MasterAttrEditor.Box", WinKind::MasterAttrEditor, "Master"},
    {"Target Attributes",   "TargetAttributes",   "TargetAttrEditor.Box", WinKind::TargetAttrEditor, "Target"},
};

namespace {

// Ids need to differ only within one table, which is why the other two start at 10 again. Labels
// must differ across all three, because TemplateText() looks them up without knowing the kind.
constexpr TemplateItem kXactTemplates[] = {
    {"m_block(...)", 10, "m_block(busaddr=b8000\\h,busaddr_hi=0,cmd=mem_write,intaddr=0\\h,nod=2,apage=0,dac=0,byten=0,byten_var=0,compflag=0,compoffs=0,condstart=0,contattr=0);"},
    {"m_xact(...)", 11, "m_xact(busaddr=b8000\\h,cmd=mem_write,intaddr=0\\h,dac=0,byten=0,byten_var=0,compflag=0,compoffs=0,condstart=0,contattr=0, aperr=0,awp=0,dacperr=0,dacwrpar=0,delay=2,lock=0,relreq=0,resume=0,tryback=0, dperr=0,dserr=0,dwrpar=0,waits=0,marker=0,repeat=0);"},
    {"m_xact64(...)", 12, "m_xact64(busaddr=b8000\\h,busaddr_hi=0,cmd=mem_write,intaddr=0\\h,dac=0,byten=0,byten_var=0,compflag=0,compoffs=0,condstart=0,contattr=0, aperr=0,awp=0,awp64=0,dacperr=0,dacwrpar=0,dacwrpar64=0,delay=2,lock=0,relreq=0,req64=0,resume=0,tryback=0, dperr=0,dserr=0,dwrpar=0,dwrpar64=0,waits=0,marker=0,repeat=0);"},
    {"m_data(...)", 13, "m_data(aperr=0,awp=0,dacperr=0,delay=2,lock=0,relreq=0,resume=0,tryback=0, dperr=0,dserr=0,dwrpar=0,waits=0,marker=0,repeat=0,data=0,drelreq=0);"},
    {"m_data64(...)", 14, "m_data64(aperr=0,awp=0,awrpar64=0,req64=0,dacperr=0,delay=2,lock=0,relreq=0,resume=0,tryback=0, dperr=0,dserr=0,dwrpar=0,waits=0,marker=0,repeat=0,data=0,hi_data=0,drelreq=0,dwrpar64=0);"},
    {"m_last(...)", 15, "m_last(aperr=0,awp=0,dacperr=0,delay=2,lock=0,relreq=0,resume=0,tryback=0, dperr=0,dserr=0,dwrpar=0,waits=0,marker=0,repeat=0,data=0,drelreq=0);"},
    {"m_last64(...)", 16, "m_last64(aperr=0,awp=0,awrpar64=0,req64=0,dacperr=0,delay=2,lock=0,relreq=0,resume=0,tryback=0, dperr=0,dserr=0,dwrpar=0,waits=0,marker=0,repeat=0,data=0,hi_data=0,drelreq=0,dwrpar64=0);"},
};
constexpr TemplateItem kMasterTemplates[] = {
    {"m_attr(...)", 10, "m_attr(aperr=0,awrpar=0,awrpar64=0,dacperr=0,dacwrpar=0,dacwrpar64=0,delay=2,lock=0,relreq=0,req64=0,resumedelay=2,tryback=0, dperr=0,drelreq=0,dserr=0,dwrpar=0,dwrpar64=0,last=0,waits=0,marker=0,repeat=1);"},
};
constexpr TemplateItem kTargetTemplates[] = {
    {"t_attr(...)", 10, "t_attr(aperr=0,dacperr=0,ack64=0, dperr=0,dserr=0,waits=0,term=0,wrpar=0,wrpar64=0,marker=0,repeat=0);"},
};
// clang-format on

constexpr std::span<const TemplateItem> kTemplates[3] = {kXactTemplates, kMasterTemplates,
                                                         kTargetTemplates};

}  // namespace

// The kind is used as an index unchecked and must be 0 to 2. The span points into constant tables,
// so it stays valid for the whole run.
std::span<const TemplateItem> TemplateItems(int kind) { return kTemplates[kind]; }

std::string TemplateText(const std::string& label) {
  // The first equal label wins, whichever editor it belongs to, and an unknown one gives an empty
  // text.
  for (const auto& items : kTemplates)
    for (const TemplateItem& t : items)
      if (label == t.label) return t.text;
  return {};
}

std::optional<std::pair<size_t, size_t>> LineRange(const std::string& text, int n) {
  if (n < 1) return std::nullopt;
  size_t start = 0;
  // Moves start behind one break for each line before line n. If the breaks run out first, the
  // text has fewer than n lines.
  for (int line = 1; line < n; ++line) {
    const size_t brk = text.find('\n', start);
    if (brk == std::string::npos) return std::nullopt;
    start = brk + 1;
  }
  if (start >= text.size()) return std::nullopt;
  const size_t brk = text.find('\n', start);
  // The break belongs to the line, so selecting the range takes it along. The last line may end
  // without one and then runs to the end of the text.
  const size_t end = brk == std::string::npos ? text.size() : brk + 1;
  return std::make_pair(start, end - start);
}

size_t FindNoCase(const std::string& text, const std::string& pattern, size_t from) {
  // std::search would report an empty pattern as found at once, and a start beyond the end would
  // form an invalid iterator. A start equal to the size is allowed and finds nothing.
  if (pattern.empty() || from > text.size()) return std::string::npos;
  const auto same = [](char a, char b) {
    // std::tolower is undefined for negative values other than EOF, and a plain char above 127 may
    // be negative, hence the casts.
    return std::tolower(static_cast<unsigned char>(a)) ==
           std::tolower(static_cast<unsigned char>(b));
  };
  const auto it = std::search(text.begin() + static_cast<long>(from), text.end(), pattern.begin(),
                              pattern.end(), same);
  // The offset counts from the start of the text, not from the place where the search began.
  return it == text.end() ? std::string::npos : static_cast<size_t>(it - text.begin());
}

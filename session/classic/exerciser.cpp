// vorn2's exerciser on the classic card: the three program texts of the card settings compiled
// into the card. The master attributes become attribute pages 1, 2, ... (a named page can be
// given to a block by its name), the target attributes target attribute pages 1, 2, ... (the
// target answers with the first), and the master transactions (blocks, and transactions of
// single data phases on pages of their own after the named ones) the card's block page 1,
// which a master start runs. Page 0 keeps the card's power-on default lines. A parameter is the
// card's property of that name; the few the language has beyond the card are taken at 0 only.
#include <strings.h>

#include <map>
#include <span>
#include <string>

#include "hwlayer/hwclass_errors.h"
#include "session/classic/card_access.h"
#include "session/classic/exerciser_text.h"
#include "session/vornclass.h"

namespace {

using exerciser_text::Fault;
using exerciser_text::Group;
using exerciser_text::Param;
using exerciser_text::Statement;

constexpr uint32_t kBlockPage = 1;
constexpr uint32_t kFirstPage = 1;
// The property that closes a page's loop, in both kinds of attribute line.
constexpr uint32_t kLoop = B_M_DOLOOP;
static_assert(kLoop == B_T_DOLOOP);

struct Alias {
  const char* name;
  const char* card;
};
struct NamedValue {
  const char* name;
  uint32_t value;
};

// clang-format off
constexpr Alias kBlockAliases[] = {
    {"cmd", "buscmd"}, {"nod", "nofdwords"}, {"apage", "attrpage"}, {"dac", "busdac"}};
constexpr Alias kTargetAliases[] = {{"w", "waits"}};
constexpr const char* kBlockZeroOnly[] = {"byten_var", "condstart"};
constexpr const char* kMasterZeroOnly[] = {"lock", "drelreq", "marker"};
constexpr const char* kTargetZeroOnly[] = {"marker", "repeat"};
// A transaction's own names of attributes; its block has no page or count (they follow from
// its data phases), its phases no loop or last flag (the compiler sets them).
constexpr Alias kPhaseAliases[] = {
    {"awp", "awrpar"}, {"awp64", "awrpar64"}, {"resume", "resumedelay"}};
constexpr const char* kPhaseZeroOnly[] = {"lock", "drelreq", "marker", "hi_data"};
constexpr const char* kCounted[] = {"nofdwords", "attrpage"};
constexpr const char* kCompilerSet[] = {"doloop", "last"};
constexpr const char* kLoopOnly[] = {"doloop"};
constexpr NamedValue kCommands[] = {
    {"io_read", B_CMD_IO_READ},         {"io_write", B_CMD_IO_WRITE},
    {"mem_read", B_CMD_MEM_READ},       {"mem_write", B_CMD_MEM_WRITE},
    {"config_read", B_CMD_CONFIG_READ}, {"config_write", B_CMD_CONFIG_WRITE},
    {"mem_readmultiple", B_CMD_MEM_READMULTIPLE}, {"mem_readline", B_CMD_MEM_READLINE},
    {"mem_writeinvalidate", B_CMD_MEM_WRITEINVALIDATE}};
constexpr NamedValue kTerminations[] = {
    {"noterm", B_TTERM_NOTERM}, {"retry", B_TTERM_RETRY}, {"disconnect", B_TTERM_DISCONNECT},
    {"abort", B_TTERM_ABORT}};
// clang-format on

// One statement of a text and the card properties its parameters name.
struct StatementKind {
  const char* name;
  b_paramtype group;
  std::span<const Alias> aliases;
  std::span<const char* const> zeroOnly;
  const char* named;  // the card property whose values have names
  std::span<const NamedValue> names;
  std::span<const char* const> excluded;  // card properties the statement does not set
};
const StatementKind kBlock{
    "m_block", B_PARAM_MASTER_BLOCK, kBlockAliases, kBlockZeroOnly, "buscmd", kCommands, kLoopOnly};
const StatementKind kMasterAttr{"m_attr", B_PARAM_MASTER_ATTR, {}, kMasterZeroOnly, "", {},
                                kLoopOnly};
const StatementKind kTargetAttr{"t_attr", B_PARAM_TARGET_ATTR, kTargetAliases, kTargetZeroOnly,
                                "term",   kTerminations,       kLoopOnly};
const StatementKind kXactBlock{
    "m_xact", B_PARAM_MASTER_BLOCK, kBlockAliases, kBlockZeroOnly, "buscmd", kCommands, kCounted};
const StatementKind kPhase{"m_data", B_PARAM_MASTER_ATTR, kPhaseAliases, kPhaseZeroOnly, "",
                           {},       kCompilerSet};

// Statements of a transaction: its head, its data phases and its last data phase, each also
// in a 64-bit form.
bool is(const char* kind, const std::string& name) {
  return strcasecmp(kind, name.c_str()) == 0 ||
         strcasecmp((kind + std::string("64")).c_str(), name.c_str()) == 0;
}

struct TextKind {
  const char* setting;
  const char* compilerKind;  // get_compiler_err's answer
  const char* title;
};
constexpr TextKind kTransactions{"MasterTransactions", "Xaction", "master transactions"};
constexpr TextKind kMasterAttributes{"MasterAttributes", "Master", "master attributes"};
constexpr TextKind kTargetAttributes{"TargetAttributes", "Target", "target attributes"};

// A master start the user may let go on: 64-bit requests on a narrower bus (vorn2 offers to
// suppress the warning by its code).
constexpr char k64BitWarning[] =
    "B_EFW_MASTER_WARN64BIT: the master asks for 64-bit transfers (req64) on a 32-bit bus";

bool same(const char* a, const std::string& b) { return strcasecmp(a, b.c_str()) == 0; }

// A failed compile: the text it failed in and the fault, or the card's own error.
struct Failure {
  const TextKind* text = nullptr;
  Fault fault{0, ""};
};

// Compiles texts into the open card h.
class Compiler {
  // The setters of the current block and attribute line.
  auto BlockSet() {
    return [this](uint32_t id, uint32_t v) {
      return VornMasterBlockPropSet(h_, static_cast<b_blkproptype>(id), v);
    };
  }
  auto AttrSet() {
    return [this](uint32_t id, uint32_t v) {
      return VornMasterAttrPropSet(h_, static_cast<b_mattrproptype>(id), v);
    };
  }

 public:
  explicit Compiler(int handle) : h_(handle) {}

  // Where the compiled master first asks for 64-bit transfers, if it does.
  const std::optional<Failure>& Wide() const { return wide_; }

  std::optional<Failure> MasterAttributes(const std::string& text) {
    return Each(kMasterAttributes, text, [&](const Group& g, uint32_t page) {
      if (!g.name.empty()) pages_[g.name] = page;
      next_page_ = page + 1;
      return Lines(
          g, kMasterAttr, VornMasterAttrPageInit(h_, page),
          [&] { return VornMasterAttrPropDefaultSet(h_); }, AttrSet(),
          [&](uint32_t line) { return VornMasterAttrLineProg(h_, page, line); });
    });
  }

  std::optional<Failure> TargetAttributes(const std::string& text) {
    uint32_t pages = 0;
    auto failed = Each(kTargetAttributes, text, [&](const Group& g, uint32_t page) {
      ++pages;
      return Lines(
          g, kTargetAttr, VornTargetAttrPageInit(h_, page),
          [&] { return VornTargetAttrPropDefaultSet(h_); },
          [&](uint32_t id, uint32_t v) {
            return VornTargetAttrPropSet(h_, static_cast<b_tattrproptype>(id), v);
          },
          [&](uint32_t line) {
            b_errtype rc = B_OK;
            for (uint32_t group = 0; rc == B_OK && group < B_TATTR_GROUPS; ++group)
              rc =
                  VornTargetAttrGroupLineProg(h_, static_cast<b_tattrgrouptype>(group), page, line);
            return rc;
          });
    });
    if (failed) return failed;
    if (const b_errtype rc = VornTargetAttrPageSelect(h_, pages ? kFirstPage : 0))
      return CardFailure(kTargetAttributes, rc, 0);
    return std::nullopt;
  }

  // After MasterAttributes, whose page names the blocks may use. A transaction
  // (m_xact, m_data..., m_last) becomes a block over its data words, which go into the data
  // memory at its internal address, with an attribute page of its own: a line a data phase,
  // each the m_xact's attributes and then its own.
  std::optional<Failure> Transactions(const std::string& text, uint32_t* blocks) {
    *blocks = 0;
    if (const b_errtype rc = VornMasterBlockPageInit(h_, kBlockPage))
      return CardFailure(kTransactions, rc, 0);
    return ForGroups(kTransactions, text, [&](const Group& g) -> std::optional<Fault> {
      const Statement* head = nullptr;
      std::vector<const Statement*> phases;
      for (const Statement& s : g.statements) {
        if (head && !is("m_data", s.name) && !is("m_last", s.name))
          return Fault{s.line, "m_last expected: the m_xact of line " + std::to_string(head->line) +
                                   " has no last data phase"};
        if (is("m_xact", s.name)) {
          head = &s;
          phases.clear();
        } else if (is("m_data", s.name) || is("m_last", s.name)) {
          if (!head) return Fault{s.line, s.name + " outside a transaction: m_xact expected first"};
          phases.push_back(&s);
          if (is("m_last", s.name)) {
            if (auto f = Transaction(*head, phases)) return f;
            head = nullptr;
            ++*blocks;
          }
        } else if (same(kBlock.name, s.name)) {
          if (const b_errtype rc = VornMasterBlockPropDefaultSet(h_)) return Card(rc, s.line);
          if (auto f = Params(s, kBlock, BlockSet())) return f;
          if (const b_errtype rc = VornMasterBlockProg(h_)) return Card(rc, s.line);
          ++*blocks;
        } else {
          return Unknown(s, "m_block or m_xact");
        }
      }
      if (head)
        return Fault{head->line, "the m_xact has no last data phase: m_last expected before '}'"};
      return std::nullopt;
    });
  }

 private:
  template <class Body>
  std::optional<Failure> ForGroups(const TextKind& kind, const std::string& text, Body body) {
    text_ = &kind;
    const exerciser_text::Parsed parsed = exerciser_text::Parse(text);
    if (parsed.fault) return Failure{&kind, *parsed.fault};
    for (const Group& g : parsed.groups)
      if (auto f = body(g)) return Failure{&kind, *f};
    return std::nullopt;
  }

  // Each group of the text as page 1, 2, ...
  template <class Body>
  std::optional<Failure> Each(const TextKind& kind, const std::string& text, Body body) {
    uint32_t page = kFirstPage;
    return ForGroups(kind, text, [&](const Group& g) { return body(g, page++); });
  }

  // The group's statements as the page's lines; the last one closes the page's loop.
  template <class Default, class Set, class Prog>
  std::optional<Fault> Lines(const Group& g, const StatementKind& kind, b_errtype init,
                             Default set_default, Set set, Prog prog) {
    if (init != B_OK) return Card(init, g.line);
    if (g.statements.empty())
      return Fault{g.line, "a page needs at least one " + std::string(kind.name)};
    for (uint32_t line = 0; line < g.statements.size(); ++line) {
      const Statement& s = g.statements[line];
      if (!same(kind.name, s.name)) return Unknown(s, kind.name);
      if (const b_errtype rc = set_default()) return Card(rc, s.line);
      if (auto f = Params(s, kind, set)) return f;
      if (line + 1 == g.statements.size())
        if (const b_errtype rc = set(kLoop, 1)) return Card(rc, s.line);
      if (const b_errtype rc = prog(line)) return Card(rc, s.line);
    }
    return std::nullopt;
  }

  std::optional<Fault> Transaction(const Statement& head,
                                   const std::vector<const Statement*>& phases) {
    const uint32_t page = next_page_++;
    if (const b_errtype rc = VornMasterBlockPropDefaultSet(h_)) return Card(rc, head.line);
    // The head's parameters are its block's or its phases' defaults.
    std::vector<const Param*> defaults;
    for (const Param& p : head.params) {
      Resolved r;
      if (auto f = Resolve(p, kXactBlock, r)) return f;
      if (r.found) {
        if (auto f = Apply(p, r, BlockSet())) return f;
        continue;
      }
      if (auto f = Resolve(p, kPhase, r)) return f;
      if (!r.found) return UnknownParam(p, head.name);
      defaults.push_back(&p);
    }
    uint32_t address = 0;
    if (const b_errtype rc = VornMasterBlockPropGet(h_, B_BLK_INTADDR, &address))
      return Card(rc, head.line);
    if (const b_errtype rc = VornMasterAttrPageInit(h_, page)) return Card(rc, head.line);
    for (uint32_t line = 0; line < phases.size(); ++line) {
      const Statement& s = *phases[line];
      uint32_t data = 0;
      if (const b_errtype rc = VornMasterAttrPropDefaultSet(h_)) return Card(rc, s.line);
      for (const Param* p : defaults) {
        Resolved r;
        Resolve(*p, kPhase, r);
        if (auto f = Apply(*p, r, AttrSet())) return f;
      }
      for (const Param& p : s.params) {
        if (same("data", p.name)) {
          if (!p.value.number) return Fault{p.line, "data must be a number"};
          data = *p.value.number;
          continue;
        }
        Resolved r;
        if (auto f = Resolve(p, kPhase, r)) return f;
        if (!r.found) return UnknownParam(p, s.name);
        if (auto f = Apply(p, r, AttrSet())) return f;
      }
      const bool last = line + 1 == phases.size();
      b_errtype rc = VornMasterAttrPropSet(h_, B_M_LAST, last ? 1 : 0);
      if (rc == B_OK) rc = VornMasterAttrPropSet(h_, B_M_DOLOOP, last ? 1 : 0);
      if (rc == B_OK) rc = VornMasterAttrLineProg(h_, page, line);
      if (rc == B_OK) rc = VornDataMemWrite(h_, address + 4 * line, 4, &data);
      if (rc != B_OK) return Card(rc, s.line);
    }
    b_errtype rc = VornMasterBlockPropSet(h_, B_BLK_NOFDWORDS, uint32_t(phases.size()));
    if (rc == B_OK) rc = VornMasterBlockPropSet(h_, B_BLK_ATTRPAGE, page);
    if (rc == B_OK) rc = VornMasterBlockProg(h_);
    if (rc != B_OK) return Card(rc, head.line);
    return std::nullopt;
  }

  // A parameter of a statement kind: the card's record it names (none for one the language
  // has beyond the card) and its value; found is false when the kind has no such parameter.
  struct Resolved {
    bool found = false;
    b_paramtype group = B_PARAM_MASTER_ATTR;
    const b_param_infotype* record = nullptr;
    uint32_t value = 0;
  };
  std::optional<Fault> Resolve(const Param& p, const StatementKind& kind, Resolved& out) const {
    out = Resolved{};
    out.group = kind.group;
    std::string name = p.name;
    for (const Alias& a : kind.aliases)
      if (same(a.name, name)) name = a.card;
    bool zeroOnly = false;
    for (const char* z : kind.zeroOnly) zeroOnly = zeroOnly || same(z, name);
    for (const char* x : kind.excluded)
      if (same(x, name)) return std::nullopt;
    out.record = zeroOnly ? nullptr : Record(kind.group, name);
    if (!zeroOnly && !out.record) return std::nullopt;
    std::optional<uint32_t> value = p.value.number;
    if (!value) value = ValueNamed(kind, name, p.value.name);
    if (!value) return Fault{p.line, "\"" + p.value.name + "\" is no value of " + p.name};
    if (zeroOnly && *value != 0)
      return Fault{p.line, p.name + " is not offered by the card: only 0"};
    out.found = true;
    out.value = *value;
    return std::nullopt;
  }

  template <class Set>
  std::optional<Fault> Apply(const Param& p, const Resolved& r, Set set) {
    if (!r.record) return std::nullopt;  // taken at 0, which the card does anyway
    if (r.group == B_PARAM_MASTER_ATTR && r.record->id == B_M_REQ64 && r.value && !wide_)
      wide_ = Failure{text_, {p.line, k64BitWarning}};
    if (const b_errtype rc = set(r.record->id, r.value)) return Card(rc, p.line);
    return std::nullopt;
  }

  template <class Set>
  std::optional<Fault> Params(const Statement& s, const StatementKind& kind, Set set) {
    for (const Param& p : s.params) {
      Resolved r;
      if (auto f = Resolve(p, kind, r)) return f;
      if (!r.found) return UnknownParam(p, kind.name);
      if (auto f = Apply(p, r, set)) return f;
    }
    return std::nullopt;
  }

  Fault UnknownParam(const Param& p, const std::string& statement) const {
    return Fault{p.line, "unknown parameter \"" + p.name + "\" of " + statement};
  }

  std::optional<uint32_t> ValueNamed(const StatementKind& kind, const std::string& param,
                                     const std::string& value) const {
    if (same(kind.named, param))
      for (const NamedValue& n : kind.names)
        if (same(n.name, value)) return n.value;
    if (same("attrpage", param)) {
      const auto page = pages_.find(value);
      if (page != pages_.end()) return page->second;
    }
    return std::nullopt;
  }

  const b_param_infotype* Record(b_paramtype group, const std::string& name) const {
    const b_generic_infotype* info = nullptr;
    if (VornGenInfoGet(h_, group, &info) != B_OK) return nullptr;
    for (uint32_t i = 0; i < info->count; ++i) {
      const b_param_infotype* p = nullptr;
      if (VornParamInfoGet(h_, group, i, 0, &p, B_INDEX_SEARCH) == B_OK && same(p->name, name))
        return p;
    }
    return nullptr;
  }

  Fault Unknown(const Statement& s, const std::string& expected) const {
    return Fault{s.line, "\"" + s.name + "\" is not a statement here: " + expected + " expected"};
  }
  Fault Card(b_errtype, int line) const { return Fault{line, VornLastErrorStringGet(h_)}; }
  Failure CardFailure(const TextKind& kind, b_errtype rc, int line) const {
    return Failure{&kind, Card(rc, line)};
  }

  int h_;
  const TextKind* text_ = nullptr;  // the text being compiled
  std::optional<Failure> wide_;     // the first 64-bit request of the master
  std::map<std::string, uint32_t> pages_;
  uint32_t next_page_ = kFirstPage;  // the next attribute page no text has taken
};

}  // namespace

const char* Vornclass::exerciser_start(ExerciserCommand command) {
  const bool master =
      command == START_EXE || command == START_MASTER || command == COMPILE || command == REINIT;
  const bool target =
      command == START_EXE || command == INIT_TARGET || command == COMPILE || command == REINIT;
  const bool run = command == START_EXE || command == START_MASTER;
  if (!master && !target) return nullptr;
  const auto text = [this](const TextKind& kind) {
    const char* value = nullptr;
    GetVrnProp(kind.setting, &value);
    return std::string(value ? value : "");
  };
  std::optional<Failure> failed;
  uint32_t blocks = 0;
  const char* card = session_text(on_card(*hw_, [&](int h) {
    Compiler compiler(h);
    if (target) failed = compiler.TargetAttributes(text(kTargetAttributes));
    if (!failed && master) failed = compiler.MasterAttributes(text(kMasterAttributes));
    if (!failed && master) failed = compiler.Transactions(text(kTransactions), &blocks);
    if (failed || !run) return B_OK;
    if (blocks == 0) {
      failed = Failure{&kTransactions,
                       {0,
                        "they hold no transaction to run; write one in the Master "
                        "Transactions window (Exerciser > Master Transactions...)"}};
      return B_OK;
    }
    const auto enabled = [this](const char* key) {
      const char* value = nullptr;
      GetVrnProp(key, &value);
      return value && strcasecmp(value, "TRUE") == 0;
    };
    uint32_t width = 64;
    if (compiler.Wide() && enabled("RunOptions.Warn64BitMessage.Enabled")) {
      if (const b_errtype rc = VornSystemInfoGet(h, B_SINFO_BUSWIDTH, &width)) return rc;
      if (width < 64) {
        failed = compiler.Wide();
        return B_OK;
      }
    }
    const bool forever = enabled("RunOptions.MasterInfiniteRun.Enabled");
    b_errtype rc = VornMasterGenPropSet(h, B_MGEN_REPEATMODE,
                                        forever ? B_REPEATMODE_INFINITE : B_REPEATMODE_SINGLE);
    if (rc == B_OK) rc = VornMasterBlockPageRun(h, kBlockPage);
    return rc;
  }));
  if (card) return card;
  if (!failed) return nullptr;
  compiler_err_ = failed->text->compilerKind;
  std::string message = "ERROR: ";
  if (failed->fault.line > 0)
    message += "line " + std::to_string(failed->fault.line) + " of the ";
  else
    message += "the ";
  message += std::string(failed->text->title) + ": " + failed->fault.message;
  return session_text(text_error(message.c_str()));
}

const char* Vornclass::exerciser_stop() {
  return session_text(on_card(*hw_, [](int h) { return VornMasterStop(h); }));
}

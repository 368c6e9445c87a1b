// The permutation contexts, their report and the test API.
#include <cstdio>
#include <map>
#include <mutex>
#include <sstream>
#include <string>
#include <type_traits>

#include "platform/cardapia/cardapia.h"
#include "platform/hostpath/hostpath.h"
#include "platform/permlibp/permsim.h"
#include "platform/permlibp/src/context.h"

using namespace permlibp;

namespace {

// Keeps one Context per card handle in a single Library and runs the library's calls as small
// bodies handed to Call, which logs the call, takes an armed fault, finds the context and runs the
// body under one lock. A handle needs VornZqtInit first, and a group needs its own Init before its
// settings, lists or generation. Settings and parsed lists collect in a Group until a generate
// call turns them into lines and loads them into the simulated card. The permsim functions reach
// the same state under the same lock.
struct Library {
  // Guards every other member. It is not recursive, so a body run by Call must not call a public
  // function of this library: it would wait for itself.
  std::mutex lock;
  std::map<int, Context> contexts;
  bool logOn = false;
  std::vector<std::string> log;
  // Function name to error code and whether the fault stays armed. The transparent comparison lets
  // Call look up a string_view without building a string.
  std::map<std::string, std::pair<b_errtype, bool>, std::less<>> faults;
};

Library& library() {
  // Built on first use, which the language makes thread-safe, so the library also works when
  // called during static initialisation.
  static Library the;
  return the;
}

// Chosen over the template for texts, which are logged in quotes. Null has to be caught here
// because streaming a null char pointer is undefined.
void PutArg(std::ostream& os, const char* s) {
  if (s) {
    os << '"' << s << '"';
  } else {
    os << "null";
  }
}
template <class T>
void PutArg(std::ostream& os, const T& v) {
  if constexpr (std::is_pointer_v<T>) {
    // Logs only whether a pointer is set, not its address, so that log lines are the same from run
    // to run.
    os << (v ? "ptr" : "null");
  } else {
    // The cast makes enum arguments print as their numbers.
    os << static_cast<long long>(v);
  }
}

// A failure recorded as the card's last error.
b_errtype Fail(int handle, b_errtype code, const std::string& text) {
  // The record is kept by the card library under the same handle, so a caller reads the failures
  // of both libraries in one place.
  VornLastErrorRecord(handle, code, text.c_str());
  return code;
}

// One call: logged, an armed fault taken, then body(context) on the
// handle's context (makeContext: the call creates it).
template <class Body, class... A>
b_errtype Call(const char* fn, int handle, bool makeContext, Body body, const A&... args) {
  Library& lib = library();
  std::unique_lock guard(lib.lock);
  {
    std::ostringstream line;
    line << fn << '(' << handle;
    ((line << ", ", PutArg(line, args)), ...);
    line << ')';
    if (lib.logOn) lib.log.push_back(line.str());
    // The card simulation is given the line even when this library's own log is off, which is why
    // the text is always built.
    cardasim_log_note(line.str());
  }
  // Faults come before the context lookup, so one can be injected for a handle that has no
  // context, and a faulted call changes no context.
  if (auto fault = lib.faults.find(std::string_view(fn)); fault != lib.faults.end()) {
    // Copied out first, because erasing a one-time fault invalidates the iterator.
    const b_errtype code = fault->second.first;
    if (!fault->second.second) lib.faults.erase(fault);
    guard.unlock();
    return Fail(handle, code, std::string("injected fault in ") + fn);
  }
  auto it = lib.contexts.find(handle);
  if (makeContext) {
    if (!VornIsOpen(handle)) {
      guard.unlock();
      return Fail(handle, B_ERR_INVALID_HANDLE, "No card for a permutation context");
    }
    // A second VornZqtInit replaces the context, so its settings, lists and report text are gone,
    // and a report pointer handed out earlier no longer holds.
    it = lib.contexts.insert_or_assign(handle, Context{}).first;
  } else if (it == lib.contexts.end()) {
    guard.unlock();
    return Fail(handle, BZQT_ERR_NO_CONTEXT, "No permutation context for the card");
  }
  // The lock is held until the body returns, so another thread cannot delete the context while the
  // body uses it. Failures the body reports are therefore recorded under the lock.
  return body(it->second);
}

b_errtype NotInitialised(int handle, const char* group) {
  // Uses the same code as a missing context; only the recorded text tells the two cases apart.
  return Fail(handle, BZQT_ERR_NO_CONTEXT,
              std::string("The ") + group + " permutation is not initialised");
}

// The lines of a group in the report.
void Report(std::ostream& os, const char* title, const Group& group, bool table, bool content) {
  if (!table) return;
  os << title << ":";
  for (const auto& [id, value] : group.settings) os << ' ' << id << '=' << value;
  os << '\n';
  // The lists appear only when the table itself is on as well; the content switch alone prints
  // nothing.
  if (!content) return;
  for (const auto& [id, list] : group.variations) os << "  " << id << ": " << list << '\n';
}

std::string ReportText(const Context& c) {
  std::ostringstream os;
  os << "ZQT Report\n";
  os << "Bus: " << c.busWidth << " bit, " << c.busSpeed << " MHz\n";
  auto on = [&c](bzqt_reporttype prop) {
    // A switch that was not set counts as off, and one with a value other than 0 as on, so 1 and
    // 255 have the same effect here.
    const auto it = c.report.find(prop);
    return it != c.report.end() && it->second != 0;
  };
  Report(os, "Master attributes", c.master, on(BZQT_REP_MA), on(BZQT_REP_MACONTENT));
  Report(os, "Target attributes", c.target, on(BZQT_REP_TA), on(BZQT_REP_TACONTENT));
  Report(os, "Blocks", c.block, on(BZQT_REP_BLK), on(BZQT_REP_BLOCKCONTENT));
  if (on(BZQT_REP_BLK) && on(BZQT_REP_BLOCKCONTENT)) {
    for (const cardasim_line& line : c.blocks) {
      // The longest row takes 65 characters, with two ten-digit decimals and two eight-digit hex
      // numbers, so the buffer has room to spare.
      char row[96];
      std::snprintf(row, sizeof row, "  block %08x cmd %u dwords %u byten %x\n",
                    line.at(B_BLK_BUSADDR), line.at(B_BLK_BUSCMD), line.at(B_BLK_NOFDWORDS),
                    line.at(B_BLK_BYTEN));
      os << row;
    }
  }
  return os.str();
}

// The group calls of the master and the target attributes.
template <Group Context::*member>
struct GroupCalls {
  static b_errtype Init(const char* fn, int handle) {
    return Call(fn, handle, false, [](Context& c) {
      // Starts the group afresh, so a repeated Init also drops the settings and lists given
      // before.
      c.*member = Group{};
      (c.*member).initialised = true;
      // The kept block lines belong to the block group's last generation, so only that group's
      // Init clears them.
      if constexpr (member == &Context::block) c.blocks.clear();
      return B_OK;
    });
  }
  static b_errtype Reset(const char* fn, int handle, bool variations, const char* name) {
    return Call(fn, handle, false, [&](Context& c) {
      Group& g = c.*member;
      if (!g.initialised) return NotInitialised(handle, name);
      if (variations) {
        // The three maps share their ids and are cleared together, so that the report's texts and
        // the values used for generating stay in step. The group remains initialised, so new lists
        // can follow at once.
        g.variations.clear();
        g.algorithms.clear();
        g.values.clear();
      } else {
        g.settings.clear();
      }
      return B_OK;
    });
  }
  static b_errtype Setting(const char* fn, int handle, uint32_t prop, uint32_t value,
                           const char* name) {
    return Call(
        fn, handle, false,
        [&](Context& c) {
          Group& g = c.*member;
          if (!g.initialised) return NotInitialised(handle, name);
          // The property number is stored unchecked, and a later value for the same number
          // replaces the earlier one. What a setting means is decided when lines are generated.
          g.settings[prop] = value;
          return B_OK;
        },
        prop, value);
  }
  static b_errtype Variation(const char* fn, int handle, uint32_t id, const char* list,
                             uint32_t algorithm, const char* name, ListKind kind) {
    return Call(
        fn, handle, false,
        [&](Context& c) {
          Group& g = c.*member;
          if (!g.initialised) return NotInitialised(handle, name);
          if (!list) return Fail(handle, B_ERR_NULL_POINTER, "No variation list");
          // Parsed into a local vector, so a refused list leaves the previous one for this id in
          // force.
          std::vector<uint32_t> values;
          std::string why;
          if (!ParseList(kind, id, list, values, why)) return Fail(handle, B_ERR_BAD_ARGUMENT, why);
          g.variations[id] = list;
          g.algorithms[id] = algorithm;
          g.values[id] = std::move(values);
          return B_OK;
        },
        id, list, algorithm);
  }
  // The attribute page of setting 0 from the lists, into the card.
  static b_errtype Generate(const char* fn, int handle, bool target, const char* name) {
    return Call(fn, handle, false, [&](Context& c) {
      const Group& g = c.*member;
      if (!g.initialised) return NotInitialised(handle, name);
      // Setting 0 holds the page number and has no default: after a settings reset the caller must
      // set it again before generating.
      const auto page = g.settings.find(0);
      if (page == g.settings.end())
        return Fail(handle, B_ERR_BAD_ARGUMENT, std::string("No ") + name + " page to generate");
      // Whatever code the card gives for a refused page, the caller gets B_ERR_RANGE. The target
      // flag has to match the group of this instantiation, since it selects both the kind of page
      // and the loop parameter.
      if (cardasim_attr_page_load(handle, target, page->second, AttributeLines(g, target)) != B_OK)
        return Fail(handle, B_ERR_RANGE,
                    std::string("The generated ") + name + " page does not fit the card");
      return B_OK;
    });
  }
};

using Master = GroupCalls<&Context::master>;
using Target = GroupCalls<&Context::target>;
using Block = GroupCalls<&Context::block>;

}  // namespace

b_errtype VornZqtInit(int handle) {
  // The one call that asks for a new context. Its body has nothing to do because Call has already
  // put an empty Context in place.
  return Call("VornZqtInit", handle, true, [](Context&) { return B_OK; });
}

b_errtype VornZqtDelete(int handle) {
  return Call("VornZqtDelete", handle, false, [handle](Context&) {
    // Runs under the lock that Call holds, so it erases directly. The Context reference is dead
    // from here on, and neither this body nor Call touches it again.
    library().contexts.erase(handle);
    return B_OK;
  });
}

b_errtype VornZqtGenPropSet(int handle, bzqt_gentype prop, uint32_t value) {
  return Call(
      "VornZqtGenPropSet", handle, false,
      [&](Context& c) {
        if (prop == BZQT_GEN_BUSWIDTH) {
          c.busWidth = value;
        } else if (prop == BZQT_GEN_BUSSPEED) {
          c.busSpeed = value;
        } else {
          return Fail(handle, B_ERR_BAD_ARGUMENT, "Unknown generic permutation property");
        }
        return B_OK;
      },
      prop, value);
}

b_errtype VornZqtReportPropDefaultSet(int handle) {
  return Call("VornZqtReportPropDefaultSet", handle, false, [](Context& c) {
    // With no switches stored, the report shrinks to its title and the bus line.
    c.report.clear();
    return B_OK;
  });
}

b_errtype VornZqtReportPropSet(int handle, bzqt_reporttype prop, uint32_t value) {
  return Call(
      "VornZqtReportPropSet", handle, false,
      [&](Context& c) {
        c.report[prop] = value;
        return B_OK;
      },
      prop, value);
}

b_errtype VornZqtReportWrite(int handle, const char** text) {
  return Call(
      "VornZqtReportWrite", handle, false,
      [&](Context& c) {
        if (!text) return Fail(handle, B_ERR_NULL_POINTER, "No place for the report");
        // The text is stored in the context so that the returned pointer outlives the call. It
        // holds until the next VornZqtReportWrite, VornZqtInit or VornZqtDelete for this handle.
        c.text = ReportText(c);
        *text = c.text.c_str();
        return B_OK;
      },
      text);
}

b_errtype VornZqtReportFile(int handle, const char* file) {
  return Call(
      "VornZqtReportFile", handle, false,
      [&](Context& c) {
        if (!file) return Fail(handle, B_ERR_NULL_POINTER, "No report file name");
        std::FILE* f = std::fopen(HostPath(file).c_str(), "w");
        if (!f) return Fail(handle, B_ERR_FILE, std::string("Cannot create report file ") + file);
        // Built in a local string, so a pointer given out by VornZqtReportWrite stays valid across
        // this call.
        const std::string text = ReportText(c);
        const bool written = std::fputs(text.c_str(), f) >= 0;
        // fclose comes first in the condition so that the file is closed even after a failed
        // write. Its own result counts too, since buffered text may only reach the disk on
        // closing.
        if (std::fclose(f) != 0 || !written)
          return Fail(handle, B_ERR_FILE, std::string("Cannot write report file ") + file);
        return B_OK;
      },
      file);
}

b_errtype VornZqtMAttrInit(int handle) { return Master::Init("VornZqtMAttrInit", handle); }
b_errtype VornZqtMAttrPermPropDefaultSet(int handle) {
  return Master::Reset("VornZqtMAttrPermPropDefaultSet", handle, false, "master attribute");
}
b_errtype VornZqtMAttrPermPropSet(int handle, uint32_t prop, uint32_t value) {
  return Master::Setting("VornZqtMAttrPermPropSet", handle, prop, value, "master attribute");
}
b_errtype VornZqtMAttrVariationDefaultSet(int handle) {
  return Master::Reset("VornZqtMAttrVariationDefaultSet", handle, true, "master attribute");
}
b_errtype VornZqtMAttrVariationSet(int handle, uint32_t id, const char* list, uint32_t algorithm) {
  return Master::Variation("VornZqtMAttrVariationSet", handle, id, list, algorithm,
                           "master attribute", ListKind::master);
}
b_errtype VornZqtMAttrGenerate(int handle) {
  // The false here loads a master page; the target's call passes true.
  return Master::Generate("VornZqtMAttrGenerate", handle, false, "master attribute");
}

b_errtype VornZqtTAttrInit(int handle) { return Target::Init("VornZqtTAttrInit", handle); }
b_errtype VornZqtTAttrPermPropDefaultSet(int handle) {
  return Target::Reset("VornZqtTAttrPermPropDefaultSet", handle, false, "target attribute");
}
b_errtype VornZqtTAttrPermPropSet(int handle, uint32_t prop, uint32_t value) {
  return Target::Setting("VornZqtTAttrPermPropSet", handle, prop, value, "target attribute");
}
b_errtype VornZqtTAttrVariationDefaultSet(int handle) {
  return Target::Reset("VornZqtTAttrVariationDefaultSet", handle, true, "target attribute");
}
b_errtype VornZqtTAttrVariationSet(int handle, uint32_t id, const char* list, uint32_t algorithm) {
  // ListKind::target is what lets the termination words through for this group's lists.
  return Target::Variation("VornZqtTAttrVariationSet", handle, id, list, algorithm,
                           "target attribute", ListKind::target);
}
b_errtype VornZqtTAttrGenerate(int handle) {
  return Target::Generate("VornZqtTAttrGenerate", handle, true, "target attribute");
}

b_errtype VornZqtBlockInit(int handle) { return Block::Init("VornZqtBlockInit", handle); }
b_errtype VornZqtBlockPermPropDefaultSet(int handle) {
  return Block::Reset("VornZqtBlockPermPropDefaultSet", handle, false, "block");
}
b_errtype VornZqtBlockPermPropSet(int handle, bzqt_blkproptype prop, uint32_t value) {
  return Block::Setting("VornZqtBlockPermPropSet", handle, prop, value, "block");
}
b_errtype VornZqtBlockVariationDefaultSet(int handle) {
  return Block::Reset("VornZqtBlockVariationDefaultSet", handle, true, "block");
}
b_errtype VornZqtBlockVariationSet(int handle, bzqt_blkvartype id, const char* list,
                                   uint32_t algorithm) {
  return Block::Variation("VornZqtBlockVariationSet", handle, id, list, algorithm, "block",
                          ListKind::block);
}

b_errtype VornZqtBlockGenerate(int handle) {
  return Call("VornZqtBlockGenerate", handle, false, [handle](Context& c) {
    const Group& g = c.block;
    if (!g.initialised) return NotInitialised(handle, "block");
    const auto page = g.settings.find(BZQT_BLK_PAGENUM);
    // A page number that was not set is treated like BZQT_BLK_APPEND, so generating works without
    // that setting.
    if (page != g.settings.end() && page->second != BZQT_BLK_APPEND)
      return Fail(handle, B_ERR_BAD_ARGUMENT, "Blocks are only appended to the current page");
    const b_generic_infotype* memory = nullptr;
    // The card library's code is handed on unchanged, and no failure text is added here.
    if (const b_errtype rc = VornGenInfoGet(handle, B_PARAM_DATA_MEM, &memory); rc != B_OK)
      return rc;
    // BlockLines takes addresses modulo this size, so 0 would be a division by zero.
    if (!memory || memory->size == 0)
      return Fail(handle, B_ERR_RANGE, "The card has no data memory for the blocks");
    std::vector<cardasim_line> lines = BlockLines(g, memory->size);
    if (cardasim_block_lines_append(handle, lines) != B_OK)
      return Fail(handle, B_ERR_RANGE, "The generated blocks do not fit the card's block page");
    // Kept only after the card took the lines, so a failed generation leaves the earlier result
    // for VornZqtBlockResultGet and the report.
    c.blocks = std::move(lines);
    return B_OK;
  });
}

b_errtype VornZqtBlockResultGet(int handle, bzqt_blkresulttype prop, uint32_t* value) {
  return Call(
      "VornZqtBlockResultGet", handle, false,
      [&](Context& c) {
        if (!value) return Fail(handle, B_ERR_NULL_POINTER, "No place for the result");
        // The result is the number of lines of the last successful generation, and 0 if there was
        // none since the block Init.
        if (prop != BZQT_BLK_PAGESIZEACT)
          return Fail(handle, B_ERR_BAD_ARGUMENT, "Unknown block result " + std::to_string(prop));
        *value = static_cast<uint32_t>(c.blocks.size());
        return B_OK;
      },
      prop, value);
}

void permsim_reset() {
  Library& lib = library();
  std::lock_guard guard(lib.lock);
  // Contexts go without a word to the card library, and report pointers given out before become
  // invalid.
  lib.contexts.clear();
  lib.logOn = false;
  lib.log.clear();
  lib.faults.clear();
}

void permsim_log_enable(bool on) {
  std::lock_guard guard(library().lock);
  library().logOn = on;
}

std::vector<std::string> permsim_log() {
  std::lock_guard guard(library().lock);
  return library().log;
}

void permsim_fault(const std::string& function, b_errtype code, bool always) {
  std::lock_guard guard(library().lock);
  // Arming the same function again replaces its earlier fault. The name must match the one the
  // function passes to Call, such as "VornZqtInit".
  library().faults[function] = {code, always};
}

bool permsim_has_context(int handle) {
  std::lock_guard guard(library().lock);
  return library().contexts.count(handle) > 0;
}

std::map<uint32_t, std::string> permsim_variations(int handle, const std::string& group) {
  std::lock_guard guard(library().lock);
  const auto it = library().contexts.find(handle);
  if (it == library().contexts.end()) return {};
  const Context& c = it->second;
  if (group == "master") return c.master.variations;
  if (group == "target") return c.target.variations;
  // An unknown group, "block" included, gives an empty map, just like a handle without a context.
  return {};
}

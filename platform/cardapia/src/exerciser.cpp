// The exerciser's pages: the current block and block pages, the master's
// and the target's attribute lines and attribute pages.
#include "platform/cardapia/src/exparams.h"
#include "platform/cardapia/src/sim.h"

namespace cardapia {

namespace {

b_errtype bad_page(Card& c, uint32_t page) {
  return c.fail(B_ERR_RANGE, "Page " + std::to_string(page) + " does not exist");
}

b_errtype bad_group(Card& c, uint32_t group) {
  return c.fail(B_ERR_RANGE, "Attribute group " + std::to_string(group) + " does not exist");
}

// A property of the group set on a line, within its record's limits.
b_errtype set_prop(Card& c, Line& line, b_paramtype group, uint32_t prop, uint32_t value) {
  const b_param_infotype* record = exerciser_record(group, prop);
  if (!record) return c.fail(B_ERR_BAD_ARGUMENT, "Unknown property " + std::to_string(prop));
  // Both limits are inclusive, and a refused value leaves the line as it was.
  if (value < record->min || value > record->max)
    return c.fail(B_ERR_RANGE, std::string("Value ") + std::to_string(value) +
                                   " is beyond the limits of " + record->name);
  line[prop] = value;
  return B_OK;
}

b_errtype get_prop(Card& c, const Line& line, b_paramtype group, uint32_t prop, uint32_t* value,
                   const char* fn) {
  if (!value) return c.fail(B_ERR_NULL_POINTER, std::string(fn) + ": null address");
  if (!exerciser_record(group, prop))
    return c.fail(B_ERR_BAD_ARGUMENT, "Unknown property " + std::to_string(prop));
  // A property that exists in the group but was never set on this line reads as 0, not as its
  // default, and is not reported as an error.
  const auto it = line.find(prop);
  *value = it != line.end() ? it->second : 0;
  return B_OK;
}

// Writes line `line` of a group: an existing one or the next.
b_errtype write_line(Card& c, std::vector<Line>& lines, uint32_t line, const Line& value) {
  // Lines can be replaced or added at the end, but never with a gap. In a group of 3 lines, 0 to 2
  // are overwritten, 3 is appended and 4 is refused; no group grows past B_PAGE_LINES.
  if (line > lines.size() || line >= B_PAGE_LINES)
    return c.fail(B_ERR_RANGE, "Line " + std::to_string(line) + " is beyond the group's " +
                                   std::to_string(lines.size()) + " lines");
  if (line == lines.size()) {
    lines.push_back(value);
  } else {
    lines[line] = value;
  }
  return B_OK;
}

// One body for master and target pages, which differ in their number of groups. Page and group are
// tested before they are used as indexes, and a page not seen before is created empty by the map
// access.
template <size_t Groups>
b_errtype group_line_prog(Card& c, std::map<uint32_t, AttrPage<Groups>>& pages, uint32_t group,
                          uint32_t page, uint32_t line, const Line& value) {
  if (page >= B_PAGES) return bad_page(c, page);
  if (group >= Groups) return bad_group(c, group);
  return write_line(c, pages[page][group], line, value);
}

}  // namespace

}  // namespace cardapia

using namespace cardapia;

// Changes only the current block, a working copy. It reaches a page when VornMasterBlockProg
// appends it, so the order is defaults, properties, then prog.
b_errtype VornMasterBlockPropSet(int handle, b_blkproptype prop, uint32_t value) {
  return card_call(
      "VornMasterBlockPropSet", handle,
      [&](Card& c) { return set_prop(c, c.units.block, B_PARAM_MASTER_BLOCK, prop, value); }, prop,
      value);
}

b_errtype VornMasterBlockPropGet(int handle, b_blkproptype prop, uint32_t* value) {
  return card_call(
      "VornMasterBlockPropGet", handle,
      [&](Card& c) {
        return get_prop(c, c.units.block, B_PARAM_MASTER_BLOCK, prop, value,
                        "VornMasterBlockPropGet");
      },
      prop, value);
}

b_errtype VornMasterBlockPropDefaultSet(int handle) {
  return card_call("VornMasterBlockPropDefaultSet", handle, [](Card& c) {
    c.units.block = exerciser_defaults(B_PARAM_MASTER_BLOCK);
    return B_OK;
  });
}

// Empties the page and makes it the one that VornMasterBlockProg and cardasim_block_lines_append
// add to. Other pages keep their lines.
b_errtype VornMasterBlockPageInit(int handle, uint32_t page) {
  return card_call(
      "VornMasterBlockPageInit", handle,
      [&](Card& c) {
        if (page >= B_PAGES) return bad_page(c, page);
        c.units.block_pages[page].clear();
        c.units.block_page = page;
        return B_OK;
      },
      page);
}

b_errtype VornMasterBlockProg(int handle) {
  return card_call("VornMasterBlockProg", handle, [](Card& c) {
    Units& u = c.units;
    // There is no page to add to until VornMasterBlockPageInit has chosen one.
    if (u.block_page == kNoPage) return c.fail(B_ERR_RANGE, "No block page was begun");
    std::vector<Line>& lines = u.block_pages[u.block_page];
    if (lines.size() >= B_PAGE_LINES)
      return c.fail(B_ERR_RANGE, "Block page " + std::to_string(u.block_page) + " is full");
    // A copy is appended and the current block keeps its values, so the next line needs only the
    // properties that change.
    lines.push_back(u.block);
    return B_OK;
  });
}

// Loads a stored line into the current block, replacing any values set there, so that
// VornMasterBlockPropGet can read them one by one.
b_errtype VornMasterBlockLineRead(int handle, uint32_t page, uint32_t line, uint32_t* last) {
  return card_call(
      "VornMasterBlockLineRead", handle,
      [&](Card& c) {
        if (!last) return c.fail(B_ERR_NULL_POINTER, "VornMasterBlockLineRead: null address");
        // An unknown page fails the lookup, so it needs no separate range test and is not created
        // by reading.
        const auto it = c.units.block_pages.find(page);
        if (it == c.units.block_pages.end() || line >= it->second.size())
          return c.fail(B_ERR_RANGE, "Block page " + std::to_string(page) + " has no line " +
                                         std::to_string(line));
        c.units.block = it->second[line];
        *last = line + 1 == it->second.size() ? 1 : 0;
        return B_OK;
      },
      page, line, last);
}

b_errtype VornMasterAttrPageInit(int handle, uint32_t page) {
  return card_call(
      "VornMasterAttrPageInit", handle,
      [&](Card& c) {
        if (page >= B_PAGES) return bad_page(c, page);
        // Empties every attribute group of the page at once, so the next line to program is 0 in
        // each.
        c.units.mattr_pages[page] = {};
        return B_OK;
      },
      page);
}

b_errtype VornMasterAttrPropDefaultSet(int handle) {
  return card_call("VornMasterAttrPropDefaultSet", handle, [](Card& c) {
    c.units.attr = exerciser_defaults(B_PARAM_MASTER_ATTR);
    return B_OK;
  });
}

b_errtype VornMasterAttrPropSet(int handle, b_mattrproptype prop, uint32_t value) {
  return card_call(
      "VornMasterAttrPropSet", handle,
      [&](Card& c) { return set_prop(c, c.units.attr, B_PARAM_MASTER_ATTR, prop, value); }, prop,
      value);
}

b_errtype VornMasterAttrPropGet(int handle, b_mattrproptype prop, uint32_t* value) {
  return card_call(
      "VornMasterAttrPropGet", handle,
      [&](Card& c) {
        return get_prop(c, c.units.attr, B_PARAM_MASTER_ATTR, prop, value, "VornMasterAttrPropGet");
      },
      prop, value);
}

// Writes the current attribute line to the same line number in each group. The groups keep
// separate line lists, which VornMasterAttrGroupLineProg can bring to different lengths, so the
// number has to suit all of them.
b_errtype VornMasterAttrLineProg(int handle, uint32_t page, uint32_t line) {
  return card_call(
      "VornMasterAttrLineProg", handle,
      [&](Card& c) {
        for (uint32_t g = 0; g < B_MATTR_GROUPS; ++g) {
          const b_errtype rc = group_line_prog(c, c.units.mattr_pages, g, page, line, c.units.attr);
          if (rc != B_OK) return rc;
        }
        return B_OK;
      },
      page, line);
}

b_errtype VornMasterAttrGroupLineProg(int handle, b_mattrgrouptype group, uint32_t page,
                                      uint32_t line) {
  return card_call(
      "VornMasterAttrGroupLineProg", handle,
      [&](Card& c) {
        return group_line_prog(c, c.units.mattr_pages, group, page, line, c.units.attr);
      },
      group, page, line);
}

// The reverse of VornMasterAttrGroupLineProg: the stored line becomes the current attribute line,
// replacing values set before, and VornMasterAttrPropGet then reads from it.
b_errtype VornMasterAttrGroupLineRead(int handle, b_mattrgrouptype group, uint32_t page,
                                      uint32_t line) {
  return card_call(
      "VornMasterAttrGroupLineRead", handle,
      [&](Card& c) {
        if (page >= B_PAGES) return bad_page(c, page);
        if (group >= B_MATTR_GROUPS) return bad_group(c, group);
        // A page never programmed is created empty here and then fails the line test below, so it
        // needs no case of its own.
        const std::vector<Line>& lines = c.units.mattr_pages[page][group];
        if (line >= lines.size())
          return c.fail(B_ERR_RANGE, "Line " + std::to_string(line) + " of attribute group " +
                                         std::to_string(group) + " of page " +
                                         std::to_string(page) + " is not programmed");
        c.units.attr = lines[line];
        return B_OK;
      },
      group, page, line);
}

b_errtype VornTargetAttrPageInit(int handle, uint32_t page) {
  return card_call(
      "VornTargetAttrPageInit", handle,
      [&](Card& c) {
        if (page >= B_PAGES) return bad_page(c, page);
        c.units.tattr_pages[page] = {};
        return B_OK;
      },
      page);
}

// The target has its own current line, tattr, so setting up target attributes does not disturb the
// master's.
b_errtype VornTargetAttrPropDefaultSet(int handle) {
  return card_call("VornTargetAttrPropDefaultSet", handle, [](Card& c) {
    c.units.tattr = exerciser_defaults(B_PARAM_TARGET_ATTR);
    return B_OK;
  });
}

b_errtype VornTargetAttrPropSet(int handle, b_tattrproptype prop, uint32_t value) {
  return card_call(
      "VornTargetAttrPropSet", handle,
      [&](Card& c) { return set_prop(c, c.units.tattr, B_PARAM_TARGET_ATTR, prop, value); }, prop,
      value);
}

// Stores the target's current line in one group, under the same rule as for the master: an
// existing line or the next one.
b_errtype VornTargetAttrGroupLineProg(int handle, b_tattrgrouptype group, uint32_t page,
                                      uint32_t line) {
  return card_call(
      "VornTargetAttrGroupLineProg", handle,
      [&](Card& c) {
        return group_line_prog(c, c.units.tattr_pages, group, page, line, c.units.tattr);
      },
      group, page, line);
}

// Only records the number, which cardasim_units reports. The page need not have been initialised
// or hold any lines.
b_errtype VornTargetAttrPageSelect(int handle, uint32_t page) {
  return card_call(
      "VornTargetAttrPageSelect", handle,
      [&](Card& c) {
        if (page >= B_PAGES) return bad_page(c, page);
        c.units.target_page = page;
        return B_OK;
      },
      page);
}

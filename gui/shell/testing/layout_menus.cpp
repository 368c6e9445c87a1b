/*
 * Reads menu ids and labels straight from a layout's XML and compares them with the ids a
 * program's code uses. LayoutMenuEntries keeps a stack of open actions and widgets while it reads,
 * and ExpectMenuIds looks each row up in the resulting map, reading the layout again for each row.
 */
#include "gui/shell/testing/layout_menus.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QXmlStreamReader>
#include <filesystem>
#include <optional>

namespace {

// An action or widget of the layout being read, with what its properties said so far.
struct Element {
  std::optional<int> id;
  std::string label;
};

}  // namespace

std::map<int, std::string> LayoutMenuEntries(const std::vector<std::string>& folders,
                                             const std::string& fullName) {
  std::map<int, std::string> entries;
  for (const std::string& folder : folders) {
    const std::string path = folder + "/" + fullName + ".ui";
    if (!std::filesystem::exists(path)) continue;
    QFile file(QString::fromStdString(path));
    if (!file.open(QFile::ReadOnly)) break;
    QXmlStreamReader xml(&file);
    // Properties belong to the innermost open element, the back of the stack, so a menu nested in
    // a window does not change the window's label.
    std::vector<Element> open;  // the actions and widgets around the reader
    std::string property;       // the name of the property being read
    while (!xml.atEnd()) {
      xml.readNext();
      const QStringView tag = xml.name();
      if (xml.isStartElement()) {
        if (tag == u"action" || tag == u"widget") {
          open.push_back({});
        } else if (tag == u"property") {
          property = xml.attributes().value("name").toString().toStdString();
        } else if (!open.empty() && (tag == u"number" || tag == u"string")) {
          // This also consumes the closing tag, so the reader goes on after the value.
          const QString text = xml.readElementText();
          if (property == "ndId" && tag == u"number") open.back().id = text.toInt();
          if (property == "text" || property == "title") open.back().label = text.toStdString();
        }
      } else if (xml.isEndElement()) {
        if (tag == u"property") property.clear();
        if ((tag == u"action" || tag == u"widget") && !open.empty()) {
          // Stored when the element closes, because id and label may come in either order.
          // Elements without an id are dropped, and a repeated id keeps the label of the element
          // closed last.
          if (open.back().id) entries[*open.back().id] = open.back().label;
          open.pop_back();
        }
      }
    }
    EXPECT_FALSE(xml.hasError()) << path << ": " << xml.errorString().toStdString();
    // The first folder holding the file decides, even if its layout has no entries or is broken.
    break;
  }
  return entries;
}

void ExpectMenuIds(const std::vector<std::string>& folders, std::span<const MenuIdRow> rows) {
  for (const MenuIdRow& row : rows) {
    const std::map<int, std::string> entries = LayoutMenuEntries(folders, row.layout);
    // ASSERT leaves the function, so the rows after an empty layout go unchecked; a missing id
    // below only fails its own row.
    ASSERT_FALSE(entries.empty()) << row.layout << ": no layout with menu entries";
    const auto it = entries.find(row.id);
    if (it == entries.end()) {
      ADD_FAILURE() << row.layout << ": no entry " << row.id << " (\"" << row.label << "\")";
      continue;
    }
    EXPECT_EQ(it->second, row.label) << row.layout << ": entry " << row.id;
  }
}

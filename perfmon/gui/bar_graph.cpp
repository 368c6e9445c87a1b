/*
 * Draws a bar chart of percentages with axes, ticks, group labels and an optional legend, in
 * pixels on the screen and in twips on paper. Groups, legend texts and colours are collected
 * first. Draw then works out a fresh layout from the client size and paints from it, while Print
 * places everything inside the area given to SetPrintArea, which has to be called before it. Both
 * hand the bars to DrawBars, where the sign of the scale tells the two apart, because y grows
 * downwards on the screen and upwards on paper.
 */
#include "perfmon/gui/bar_graph.h"

#include <algorithm>
#include <cmath>
#include <sstream>

namespace {

constexpr char kArial[] = "Arial";
constexpr char kTimes[] = "Times New Roman";
// Turns a screen font size into a print height: a size of 12 would become 240 twips.
constexpr int kTwipsPerPixel = 20;
constexpr COLORREF kBlack = RGB(0, 0, 0);
constexpr COLORREF kWhite = RGB(255, 255, 255);

// Counts bytes, so a multi-byte character counts more than once. The int result keeps the signed
// coordinate arithmetic from turning unsigned.
int Characters(const std::string& text) { return int(text.size()); }

// Escapement is in tenths of a degree, so 900 gives text that runs upwards.
CFont Font(int height, int weight, const char* face, int escapement = 0) {
  CFont font;
  font.CreateFont(height, weight, face, escapement);
  return font;
}

}  // namespace

// An index outside the group is ignored without notice.
void CBarGraphGroup::SetValue(int index, int value) {
  if (index >= 0 && index < kValues) values_[size_t(index)] = value;
}

// DrawBars asks for as many values as there are series, which may be more than a group holds;
// those beyond the end read as absent.
int CBarGraphGroup::Value(int index) const {
  return index >= 0 && index < kValues ? values_[size_t(index)] : kAbsent;
}

// A valid index makes the legend present even when the text is empty. The longest length only
// grows: replacing a long text by a short one does not lower it.
void CBarGraphLegend::SetText(int index, const std::string& text) {
  if (index < 0 || index >= CBarGraphGroup::kValues) return;
  texts_[size_t(index)] = text;
  present_ = true;
  longest_ = std::max(longest_, Characters(text));
}

// Default colours by value index. The last one is white and stands out from the white background
// only by its black outline.
CBarGraph::CBarGraph()
    : colours_{RGB(0, 255, 0),    RGB(0, 0, 255),    RGB(255, 0, 0),   RGB(255, 255, 0),
               RGB(255, 153, 51), RGB(255, 51, 153), RGB(153, 0, 204), RGB(0, 255, 255),
               RGB(0, 0, 0),      RGB(255, 255, 255)} {}

void CBarGraph::SetLegendText(int index, const std::string& text) { legend_.SetText(index, text); }

void CBarGraph::SetColour(int index, COLORREF colour) {
  if (index >= 0 && index < CBarGraphGroup::kValues) colours_[size_t(index)] = colour;
}

// Takes ownership of the group, which must not be null: its label is read first, before the move
// empties the pointer.
void CBarGraph::AddGroup(std::unique_ptr<CBarGraphGroup> group) {
  longestLabel_ = std::max(longestLabel_, Characters(group->Label()));
  groups_.push_back(std::move(group));
}

// The graph keeps ownership; an index out of range answers null.
CBarGraphGroup* CBarGraph::Group(int index) const {
  return index >= 0 && index < int(groups_.size()) ? groups_[size_t(index)].get() : nullptr;
}

// originX and originY are the foot of the axes, and perUnit is the signed height of one unit of
// value. The caller must have selected the label font, because the label height and widths are
// measured with it.
void CBarGraph::DrawBars(CDC* dc, int originX, int originY, int groupWidth, double perUnit,
                         int labelGap) const {
  if (series_ <= 0) return;
  const int slot = groupWidth / series_;
  // A bar takes 60 percent of its slot and is centred in it: a slot of 48 gives a bar 28 wide with
  // 10 free on either side.
  const int barWidth = int(std::floor(slot * 0.6));
  // Upwards is negative on the screen, positive on paper; a text hangs down from its point.
  const int up = perUnit < 0 ? -1 : 1;
  const int labelHeight = int(dc->GetTextExtent("0").cy);
  // A pen of width 0 is one device pixel wide in any mapping mode, so it serves both pixels and
  // twips.
  CPen outline(PS_SOLID, 0, kBlack);
  dc->SelectObject(&outline);
  for (size_t j = 0; j < groups_.size(); ++j) {
    for (int k = 0; k < series_; ++k) {
      const int value = groups_[j]->Value(k);
      // Only the bar is held to the axis, the label keeps the real figure: with a maximum of 100,
      // a value of 130 draws a full bar labelled 130%.
      const int v = std::clamp(value, 0, yMaximum_);
      const int x = originX + int(j) * groupWidth + k * slot + (slot - barWidth) / 2;
      const int top = originY + int(std::lround(v * perUnit));
      // Series beyond the colour table start again at its first colour.
      CBrush fill(colours_[size_t(k % CBarGraphGroup::kValues)]);
      dc->SelectObject(&fill);
      dc->Rectangle(x, top, x + barWidth, originY);
      dc->SelectObject(static_cast<CBrush*>(nullptr));
      // A negative value is drawn as 0 but gets no label, while a real 0 is labelled 0%.
      if (value < 0) continue;
      const std::string label = std::to_string(value) + "%";
      // Centred on the bar and lifted by its own height plus the gap: on the screen, a top of 200,
      // a height of 12 and a gap of 2 put the text at 186.
      dc->TextOut(x + barWidth / 2 - int(dc->GetTextExtent(label).cx) / 2,
                  top + up * (labelGap + labelHeight), label);
    }
  }
  dc->SelectObject(static_cast<CPen*>(nullptr));
}

// Wraps each legend text greedily, measuring with the font selected at the time, so the result
// holds for that font only. A single word wider than the width still gets a line of its own, which
// is how Draw finds out that the font is too large.
std::vector<std::vector<std::string>> CBarGraph::LegendLines(CDC* dc, int width,
                                                             int entries) const {
  std::vector<std::vector<std::string>> lines;
  for (int i = 0; i < entries; ++i) {
    std::vector<std::string> entry;
    std::istringstream words(legend_.Text(i));
    for (std::string word; words >> word;) {
      if (!entry.empty() && int(dc->GetTextExtent(entry.back() + " " + word).cx) <= width)
        entry.back() += " " + word;
      else
        entry.push_back(word);
    }
    // A text without words keeps one empty line and so counts like a short name.
    if (entry.empty()) entry.emplace_back();
    lines.push_back(std::move(entry));
  }
  return lines;
}

// Each bar has a slot of the group's width; the legend below the axes names each bar right
// under it, over a swatch of its colour. A name wider than its slot goes on further lines
// (which raise the axes), in a smaller font when a single word is too wide.
void CBarGraph::Draw(CDC* dc, CSize client) {
  const int w = client.cx, h = client.cy;
  dc->FillSolidRect({0, 0, w, h}, kWhite);
  dc->SetBkMode(TRANSPARENT);
  dc->SetTextColor(kBlack);
  Layout& l = layout_;
  // Starting afresh matters because legendLines below is only ever raised, and would otherwise
  // keep the count of an earlier drawing.
  l = Layout{};
  l.areaHeight = h - 20;
  l.areaWidth = w - 5;
  const int a = l.areaHeight;
  const bool legend = legend_.IsPresent();
  const int legendRoom = legend ? 10 : 0;
  const int entries = std::min(series_, CBarGraphGroup::kValues);
  // Leaves half a font size for each digit of the maximum, plus 50 for the gap, the tick marks and
  // the upright axis label.
  l.originX = Characters(std::to_string(yMaximum_)) * (kTickFont / 2) + 50;
  l.axisWidth = l.areaWidth - l.originX - 5;
  const int groupWidth = groups_.empty() ? 0 : (l.axisWidth - legendRoom) / int(groups_.size());
  l.slotWidth = entries > 0 ? groupWidth / entries : 0;

  constexpr int kLegendLeft = 68, kLegendHeight = 35, kLeastLegendFont = 7;
  std::vector<std::vector<std::string>> names;
  CFont legendFont;
  int lineHeight = 0;
  if (legend) {
    // The widest word must fit its slot.
    l.legendFont = kLegendFont;
    // Goes down one size at a time and wraps again at each, since a smaller font may fit more
    // words on a line. Size 7 is accepted even if a word is still too wide. The font and names
    // left at the break belong together and are used for drawing below.
    for (;; --l.legendFont) {
      legendFont = Font(-l.legendFont, FW_BOLD, kArial);
      dc->SelectObject(&legendFont);
      names = LegendLines(dc, l.slotWidth - 4, entries);
      int widest = 0;
      for (const auto& entry : names)
        for (const std::string& line : entry)
          widest = std::max(widest, int(dc->GetTextExtent(line).cx));
      if (widest <= l.slotWidth - 4 || l.legendFont == kLeastLegendFont) break;
    }
    lineHeight = int(dc->GetTextExtent("0").cy);
    // The entry with the most lines sets the room for all of them.
    for (const auto& entry : names) l.legendLines = std::max(l.legendLines, int(entry.size()));
    dc->SelectObject(static_cast<CFont*>(nullptr));
  }
  const int extraLines = legend ? l.legendLines - 1 : 0;
  l.legendTop = legend ? a - 5 - kLegendHeight - lineHeight * extraLines : 0;
  // Slanted labels need room for the longest one, others a fixed 50. With an area height of 400,
  // level labels and one legend line, the foot is at 350 and the axis is 310 high; each further
  // line moves the foot up by one line height.
  l.originY =
      (labelAngle_ ? a - kGroupFont / 2 * longestLabel_ - 15 : a - 50) - lineHeight * extraLines;
  l.axisHeight = l.originY - 40;

  CPen black(PS_SOLID, 0, kBlack);
  CBrush hollow;
  dc->SelectObject(&black);
  if (legend) {
    dc->SelectObject(&hollow);
    dc->Rectangle(kLegendLeft, l.legendTop, l.areaWidth - 15, a - 5);
    dc->SelectObject(&legendFont);
    for (int i = 0; i < entries; ++i) {
      // No group offset is added, so the names are centred under the bars of the first group.
      const int middle = l.originX + i * l.slotWidth + l.slotWidth / 2;
      int y = l.legendTop + 5;
      for (const std::string& line : names[size_t(i)]) {
        dc->TextOut(middle - int(dc->GetTextExtent(line).cx) / 2, y, line);
        y += lineHeight;
      }
      // The extra lines that raised legendTop are added back, so the swatch ends 5 above the lower
      // edge of the box whatever the number of lines.
      const int swatch = l.legendTop + 18 + lineHeight * extraLines;
      CBrush colour(colours_[size_t(i)]);
      dc->SelectObject(&colour);
      dc->Rectangle(middle - 10, swatch, middle + 10, swatch + 12);
      dc->SelectObject(&hollow);
    }
    dc->SelectObject(static_cast<CFont*>(nullptr));
  }

  dc->MoveTo(l.originX, l.originY);
  dc->LineTo(l.originX, l.originY - l.axisHeight);
  dc->MoveTo(l.originX, l.originY);
  dc->LineTo(l.originX + l.axisWidth - legendRoom, l.originY);

  if (!yLabel_.empty()) {
    // The font follows the axis but never goes below 10: a height of 310 gives 12, while 200 would
    // give 8 and is held at 10.
    CFont font = Font(-std::max(10, l.axisHeight / 25), FW_BOLD, kArial, 900);
    dc->SelectObject(&font);
    // Text running upwards starts at its lower end, so the start lies below the middle: ten
    // characters move it down by 20.
    dc->TextOut(10, a / 2 + Characters(yLabel_) / 2 * 4, yLabel_);
  }

  // Ticks and bars on one scale, so that a bar of 50 reaches the tick 50.
  const double perUnit = yMaximum_ > 0 ? double(l.axisHeight) / yMaximum_ : 0;
  CFont tickFont = Font(-kTickFont, FW_BOLD, kArial);
  dc->SelectObject(&tickFont);
  const int ticks = tickStep_ > 0 ? yMaximum_ / tickStep_ : 0;
  // On a short axis only every so many ticks are labelled, the top one among them, so that the
  // labels do not run into each other; the axis starts at a labelled 0.
  const int needed = int(dc->GetTextExtent("0").cy) + 2;
  // Grows until it divides the tick count and leaves enough room. With 10 ticks of 10, a scale of
  // 0.8 and 14 needed, 1 gives only 8 and 2 gives 16, so 0, 20, 40 and so on to 100 are labelled.
  // It stops at the tick count at the latest, leaving 0 and the top.
  int every = 1;
  while (every < ticks && (ticks % every != 0 || every * tickStep_ * perUnit < needed)) ++every;
  for (int i = 0; i <= ticks; ++i) {
    const int y = l.originY - int(std::lround(i * tickStep_ * perUnit));
    if (i > 0) {
      dc->MoveTo(l.originX - 4, y);
      dc->LineTo(l.originX + 4, y);
    }
    if (i % every != 0) continue;
    const std::string label = std::to_string(i * tickStep_);
    // Uses the same width estimate as originX, so a label as long as the maximum starts at x 40,
    // clear of the axis label that starts at 10.
    dc->TextOut(l.originX - Characters(label) * (kTickFont / 2) - 10, y - 6, label);
  }
  if (groups_.empty()) return;
  CFont groupFont = Font(-kGroupFont, FW_BOLD, kArial);
  dc->SelectObject(&groupFont);
  for (size_t j = 0; j < groups_.size(); ++j) {
    const int centre = l.originX + int(j + 1) * groupWidth - groupWidth / 2;
    dc->MoveTo(centre, l.originY - 4);
    dc->LineTo(centre, l.originY + 4);
    const std::string& label = groups_[j]->Label();
    if (!label.empty()) dc->TextOut(centre - Characters(label) * 4, l.originY + 8, label);
  }
  // The scale is negated because y grows downwards; the value labels use the group font selected
  // above.
  DrawBars(dc, l.originX, l.originY, groupWidth, -perUnit, 2);
  dc->SelectObject(static_cast<CFont*>(nullptr));
}

// Values are in twips with y growing upwards, so the bottom is the smaller number. The area is at
// most 7200 twips, or five inches, high: a top of -1000 and a page bottom of -15000 give -8200.
void CBarGraph::SetPrintArea(int pageBottom, int left, int right, int top) {
  printLeft_ = left;
  printRight_ = right;
  printTop_ = top;
  printBottom_ = std::max(top - 7200, pageBottom);
}

void CBarGraph::Print(CDC* dc, const CPrintInfo* info) {
  // Only the first page is drawn; without print information the chart is drawn at once.
  if (info && info->m_nCurPage != 1) return;
  dc->SetMapMode(MM_TWIPS);
  dc->SetBkMode(TRANSPARENT);
  dc->SetTextColor(kBlack);
  CPen black(PS_SOLID, 0, kBlack);
  CBrush hollow;
  dc->SelectObject(&black);
  dc->SelectObject(&hollow);

  CFont titleFont = Font(480, FW_BOLD, kTimes);
  dc->SelectObject(&titleFont);
  const CSize title = dc->GetTextExtent(title_);
  dc->TextOut((printLeft_ + printRight_) / 2 - title.cx / 2, printTop_, title_);

  printLegendWidth_ = 0;
  if (legend_.IsPresent()) {
    const int right = printRight_ - 50;
    const int left = right - (right - printLeft_) * 15 / 100;
    printLegendWidth_ = right - left;
    // Half the box height, with 240 for each pair of series and an odd one rounded up: three
    // series give 300 + 480 = 780.
    const int half = 300 + (series_ + 1) / 2 * 240;
    const int middle = (printTop_ + printBottom_) / 2;
    const int top = middle + half;
    dc->Rectangle(left, top, right, middle - half);
    CFont heading = Font(240, FW_NORMAL, kTimes);
    dc->SelectObject(&heading);
    dc->TextOut(left + printLegendWidth_ / 2 - 360, top - 160, "Legend");
    CFont entries = Font(200, FW_NORMAL, kTimes);
    dc->SelectObject(&entries);
    const int line = 200;
    // The printed legend numbers the series from 1 and does not use the legend texts, hence the i
    // - 1 for the colour.
    for (int i = 1; i <= series_ && i <= CBarGraphGroup::kValues; ++i) {
      const int y = top - (i + 1) * line - 120;
      dc->TextOut(left + 50, y, "value " + std::to_string(i));
      CBrush swatch(colours_[size_t(i - 1)]);
      dc->SelectObject(&swatch);
      dc->Rectangle(left + 1080, y - 180, printRight_ - 100, y - 300);
      dc->SelectObject(&hollow);
    }
  }

  const int areaHeight = printTop_ - printBottom_;
  const int originY = printBottom_ + 500;
  const int originX = printLeft_ + Characters(std::to_string(yMaximum_)) * 240 + 350;
  const int axisHeight = areaHeight - 1500;
  const int axisWidth = printRight_ - printLegendWidth_ - originX;
  dc->MoveTo(originX, originY);
  dc->LineTo(originX, originY + axisHeight - 250);
  dc->MoveTo(originX, originY);
  dc->LineTo(originX + axisWidth - 500, originY);

  const double spacing = axisHeight < yMaximum_ && yMaximum_ > 0
                             ? double(axisHeight) / yMaximum_ * tickStep_ * 20
                             : tickStep_ * 15.0;
  CFont tickFont = Font(kTickFont * kTwipsPerPixel, FW_BOLD, kArial);
  dc->SelectObject(&tickFont);
  // The step is tested first, so a step of 0 never reaches the division.
  for (int i = 1; tickStep_ > 0 && i <= yMaximum_ / tickStep_; ++i) {
    const int y = originY + int(std::lround(i * spacing));
    dc->MoveTo(originX - 75, y);
    dc->LineTo(originX + 75, y);
    const std::string label = std::to_string(i * tickStep_);
    // The 120 matches the 6 pixels used on the screen at 20 twips each, with the sign turned
    // because y grows upwards.
    dc->TextOut(originX - Characters(label) * (kTickFont / 2) * 20 - 150, y + 120, label);
  }
  if (!groups_.empty()) {
    const int legendRoom = legend_.IsPresent() ? printLegendWidth_ + 10 : 0;
    const int groupWidth = (axisWidth - legendRoom) / int(groups_.size());
    CFont groupFont = Font(kGroupFont * kTwipsPerPixel, FW_BOLD, kArial);
    dc->SelectObject(&groupFont);
    for (size_t j = 0; j < groups_.size(); ++j) {
      const int centre = originX + int(j + 1) * groupWidth - groupWidth / 2;
      dc->MoveTo(centre, originY - 75);
      dc->LineTo(centre, originY + 75);
      const std::string& label = groups_[j]->Label();
      if (!label.empty())
        dc->TextOut(centre - Characters(label) / 2 * kGroupFont * 10, originY - 160, label);
    }
    // Dividing the tick distance by the step gives the height of one unit, so bars and ticks share
    // a scale: 150 twips for a step of 10 is 15 per unit. It is positive, so the bars rise on
    // paper, and the gap of 40 twips equals the 2 pixels used on the screen.
    if (tickStep_ > 0) DrawBars(dc, originX, originY, groupWidth, spacing / tickStep_, 40);
  }
  dc->SelectObject(static_cast<CFont*>(nullptr));
  dc->SelectObject(static_cast<CPen*>(nullptr));
  dc->SelectObject(static_cast<CBrush*>(nullptr));
}

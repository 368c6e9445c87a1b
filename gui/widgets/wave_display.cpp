// Construction, controls, the signal set, its rows and the persistent list
// of visible signals.
#include "gui/widgets/wave_display.h"

#include <strings.h>

#include <QAbstractScrollArea>
#include <QComboBox>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QToolButton>
#include <algorithm>
#include <cmath>
#include <cstring>

#include "gui/widgets/wave_render.h"
#include "gui/widgets/wave_util.h"
#include "platform/ndtk/ndevent.h"
#include "platform/ndtk/ndimage.h"
#include "platform/ndtk/ndnotify.h"
#include "platform/ndtk/ndpanel.h"
#include "platform/ndtk/ndsareaview.h"
#include "platform/ndtk/ndwidgets.h"
#include "platform/ndtk/ndwin.h"

namespace {

constexpr const char* kIconModule = "waveform";
constexpr int kControlStrip = 92;  // height of the strip below the diagram
constexpr int kTextGap = 8;        // between the range text and the titles beside it

// How a control's box follows the panel (see NDWgt::SetResizeFlags).
constexpr int kStretch = 51, kBottomLeft = 101, kBottomRight = 102, kAcross = 99;

// clang-format off
constexpr double kSamplesPerDiv[waveform_display::kTableSize] =
    {200, 100, 50, 20, 10, 5, 2, 1, 0.75, 0.5, 0.25};
// Has the same length and the same coarse to fine direction as the table above; the constructor
// copies both into members.
constexpr double kNsPerDiv[waveform_display::kTableSize] =
    {2000, 1000, 500, 200, 100, 50, 20, 10, 5, 2, 1};
// clang-format on

enum class Kind { SArea, Text, Field, Button, Choice, Overview, Icon };
// x is counted from the panel's left edge, from the side panel width S or
// from the panel width W; y from the top of the strip B (the signal area's
// own y is absolute).
enum class Anchor { Left, Side, Right };

// One row describes one control. create_controls adds the anchor's base to x and the top of the
// strip to y, so in a panel 800 wide the field at Right -92 starts at 708. A width of 0 stands for
// one that is worked out there.
struct ControlSpec {
  Kind kind;
  const char* name;
  Anchor anchor;
  int x, y, w, h;
  int resize;
  const char* text;  // label, or the icon of an icon area
  int placement;     // of a text: 17 top left, 18 top right, 20 top centre
  const char* help;
};

// In the order of waveform_display::Ctl. The overview's and the signal
// area's widths depend on the panel and are set in create_controls.
// clang-format off
constexpr ControlSpec kControls[] = {
  {Kind::SArea,    "SAreaWave",        Anchor::Left,    2,   2,  0,   0, kStretch,     nullptr, 0, nullptr},
  {Kind::Text,     "TAreaMarkerA",     Anchor::Left,    0,  10, 65,  26, kBottomLeft,  "Marker A", 18, nullptr},
  {Kind::Field,    "STEdMarkerA",      Anchor::Left,   68,   8, 60,  20, kBottomLeft,  nullptr, 0, "Position of Marker A"},
  {Kind::Button,   "IButAPlus",        Anchor::Left,  131,   6, 12,  10, kBottomLeft,  "+", 0, nullptr},
  {Kind::Button,   "IButAMinus",       Anchor::Left,  131,  18, 12,  10, kBottomLeft,  "-", 0, nullptr},
  {Kind::Text,     "TAreaUnitA",       Anchor::Left,  148,  10, 18,  26, kBottomLeft,  "sa", 17, nullptr},
  {Kind::Text,     "TAreaMarkerB",     Anchor::Left,    0,  38, 65,  26, kBottomLeft,  "Marker B", 18, nullptr},
  {Kind::Field,    "STEdMarkerB",      Anchor::Left,   68,  36, 60,  20, kBottomLeft,  nullptr, 0, "Position of Marker B"},
  {Kind::Button,   "IButBPlus",        Anchor::Left,  131,  36, 12,  10, kBottomLeft,  "+", 0, nullptr},
  {Kind::Button,   "IButBMinus",       Anchor::Left,  131,  48, 12,  10, kBottomLeft,  "-", 0, nullptr},
  {Kind::Text,     "TAreaUnitB",       Anchor::Left,  148,  38, 18,  26, kBottomLeft,  "sa", 17, nullptr},
  {Kind::Text,     "TAreaAtoB",        Anchor::Left,    0,  68, 65,  26, kBottomLeft,  "A to B", 18, nullptr},
  {Kind::Field,    "STEdAtoB",         Anchor::Left,   68,  66, 60,  20, kBottomLeft,  nullptr, 0,
   "Number of samples between Marker A and B.\nChanges will set Marker B relative to Marker A"},
  {Kind::Text,     "TAreaUnitAtoB",    Anchor::Left,  131,  68, 18,  26, kBottomLeft,  "sa", 17, nullptr},
  {Kind::Field,    "STEdLeftLimit",    Anchor::Side,    2,   6, 60,  20, kBottomLeft,  nullptr, 0, "Leftmost visible sample number"},
  {Kind::Text,     "TAreaUnitLeft",    Anchor::Side,   65,   8, 18,  26, kBottomLeft,  "sa", 17, nullptr},
  {Kind::Choice,   "CBoxPerDiv",       Anchor::Side,   84,   6, 70,  20, kBottomLeft,  nullptr, 0,
   "Number of samples per division.\nDivision ticks are shown in the header area."},
  {Kind::Text,     "TAreaPerDivUnit",  Anchor::Side,  158,   8, 105, 26, kBottomLeft,  "sa/div.", 17, nullptr},
  {Kind::Field,    "STEdRightLimit",   Anchor::Right, -92,   6, 60,  20, kBottomRight, nullptr, 0, "Rightmost visible sample number"},
  {Kind::Text,     "TAreaUnitRight",   Anchor::Right, -29,   8, 18,  26, kBottomRight, "sa", 17, nullptr},
  {Kind::Overview, "PanelOverview",    Anchor::Side,    2,  30,  0,  38, kAcross,      nullptr, 0, nullptr},
  {Kind::Icon,     "IAreaMarkerT",     Anchor::Side,   -1,  42, 12,  14, kBottomLeft,  "IconMarkerTMU", 0, nullptr},
  {Kind::Icon,     "IAreaMarkerA",     Anchor::Side,   -1,  36, 12,  14, kBottomLeft,  "IconMarkerAMU", 0, nullptr},
  {Kind::Icon,     "IAreaMarkerB",     Anchor::Side,   -1,  50, 12,  14, kBottomLeft,  "IconMarkerBMU", 0, nullptr},
  {Kind::Text,     "TAreaFirstSample", Anchor::Side,    2,  68, 100, 26, kBottomLeft,  "First Sample", 17, nullptr},
  {Kind::Text,     "TAreaRange",       Anchor::Side,  112,  68,   0, 26, kAcross,      "", 20, nullptr},
  {Kind::Text,     "TAreaLastSample",  Anchor::Right,-116,  68, 100, 26, kBottomRight, "Last Sample", 18, nullptr},
  // Placed beside the signal area's horizontal scroll bar, which moves them.
  {Kind::Icon,     "IAreaPageLeft",    Anchor::Left,    0,   0, 12,  12, 0,            "IconPageLeftMU", 0, nullptr},
  {Kind::Icon,     "IAreaPageRight",   Anchor::Left,    0,   0, 12,  12, 0,            "IconPageRightMU", 0, nullptr},
};
// clang-format on
static_assert(std::size(kControls) == 29);

// The placement is read as bits: 17 has neither 2 nor 4 set and goes left, 18 has 2 set and goes
// right, 20 has 4 set and is centred. The vertical part is the same for all three, so it is not
// tested.
Qt::Alignment text_alignment(int placement) {
  const Qt::Alignment h = placement & 2   ? Qt::AlignRight
                          : placement & 4 ? Qt::AlignHCenter
                                          : Qt::AlignLeft;
  return h | Qt::AlignTop;
}

// Compares without regard to case. The sizes have to be equal first, because strncasecmp over the
// length of a alone would let "AD3" match "AD32".
bool same_name(const std::string& a, const std::string& b) {
  return a.size() == b.size() && strncasecmp(a.c_str(), b.c_str(), a.size()) == 0;
}

// Picks the drawing class and the initial value format from the signal's type code. A later
// set_sig_format replaces the format but not the class.
std::unique_ptr<sig_data> make_renderer(waveform_display& wave, dig_data_access& source,
                                        const dig_sig_t& sig) {
  switch (sig.sig_type) {
    case 0:
      return std::make_unique<bit_data>(wave, source, sig, wave_fmt_none);
    case 1:
      return std::make_unique<bus_data>(wave, source, sig, wave_fmt_hex);
    case 2:
      return std::make_unique<tri_state_data>(wave, source, sig, wave_fmt_hex);
    case 3:
      return std::make_unique<bit_status_data>(wave, source, sig, wave_fmt_none);
    case 4:
      return std::make_unique<bus_status_data>(wave, source, sig, wave_fmt_hex);
    case 5:
      return std::make_unique<tri_state_status_data>(wave, source, sig, wave_fmt_hex);
    case 6:
      return std::make_unique<text_data>(wave, source, sig, wave_fmt_text);
    // An unknown type still gets a renderer. That keeps one entry per signal in renderers_, so
    // signal n can be looked up at n - 1 without a null check.
    default:
      return std::make_unique<blank_data>(wave, source, sig, wave_fmt_none);
  }
}

}  // namespace

// The order of the steps matters. The renderers must exist before their names are measured for the
// side panel, the panel's width must be known before controls are placed from its edge, and the
// handlers need the finished controls.
waveform_display::waveform_display(NDPanel* parent, int16_t x, int16_t y, uint16_t w, int32_t h,
                                   dig_data_access* source, int time_mode,
                                   WaveCommandChannel channel)
    : win_(parent->Win()), source_(source), channel_(std::move(channel)), time_mode_(time_mode) {
  std::copy(std::begin(kSamplesPerDiv), std::end(kSamplesPerDiv), sa_table_.begin());
  std::copy(std::begin(kNsPerDiv), std::end(kNsPerDiv), ns_table_.begin());
  configure_signal_params();
  configure_data_params();
  // Only computes the width: the signal area and the controls that a move would touch do not exist
  // yet.
  set_side_panel_width(false);
  create_controls(parent, x, y, w, h);
  update_sample_range();
  bind_handlers();
}

waveform_display::~waveform_display() {
  // Saves the list first, while visible_ and the renderers that supply the names are still there.
  SetProps();
  // Children before the panel that holds them; the page icons, which sit in
  // the signal area's scroll bar, before the area.
  for (auto it = ctls_.rbegin(); it != ctls_.rend(); ++it) win_->RemoveWgt(*it);
  win_->RemoveWgt(outer_);
}

// Builds the panel and then one control per row of kControls. ctls_ is filled in the same order,
// which is what lets one Ctl value index both the table and the controls; a row added or moved
// needs the same change in the enum.
void waveform_display::create_controls(NDPanel* parent, int16_t x, int16_t y, uint16_t w,
                                       int32_t h) {
  auto* panel = new QWidget(parent->QtWidget());
  panel->setObjectName("PanelWaveform");
  panel->setGeometry(x, y, w, h);
  panel->show();
  outer_ = static_cast<NDPanel*>(win_->AdoptWgt(panel));
  outer_->SetResizeFlags(kStretch);
  // Top of the control strip and also the height of the signal area: a panel 400 high gives 308,
  // and a field with y 8 lands at 316.
  const int b = h - kControlStrip;
  for (const ControlSpec& c : kControls) {
    const int base = c.anchor == Anchor::Left ? 0 : c.anchor == Anchor::Side ? side_w_ : w;
    NDBox box{base + c.x, b + c.y, c.w, c.h};
    // A kind either leaves a plain Qt widget in q, which is named, placed and adopted after the
    // switch, or gets a finished toolkit widget in made. A new kind has to set one of the two, as
    // made is used without a check below.
    QWidget* q = nullptr;
    NDWgt* made = nullptr;
    switch (c.kind) {
      case Kind::SArea: {
        box = {c.x, c.y, w - 6, b};
        auto* view = new NDSAreaView(panel);
        view->setProperty("ndClass", "NDSArea");  // what a layout gives a scrolled area
        q = view;
        break;
      }
      case Kind::Text: {
        auto* label = new QLabel(QString::fromUtf8(c.text), panel);
        label->setAlignment(text_alignment(c.placement));
        // The titles of the first and last sample are as wide as their texts, and the range
        // text takes all the room between them.
        const QFontMetrics fm = label->fontMetrics();
        const ControlSpec& first = kControls[kTitleFirst];
        const ControlSpec& last = kControls[kTitleLast];
        if (&c == &first) box.w = fm.horizontalAdvance(first.text);
        // The last title is narrowed from the left. Its x grows by the width it loses, so its
        // right end stays where the table puts it.
        if (&c == &last) {
          box.x += box.w - fm.horizontalAdvance(last.text);
          box.w = fm.horizontalAdvance(last.text);
        }
        // Only the range text has width 0. With a panel of 800, a side panel of 160 and titles 70
        // and 68 wide, it starts at 160 + 2 + 70 + 8 = 240 and is 800 - 116 + 100 - 68 - 8 - 240 =
        // 468 wide. It ends at 708, 8 pixels before the last title at 716.
        if (c.w == 0) {
          box.x = side_w_ + first.x + fm.horizontalAdvance(first.text) + kTextGap;
          box.w = w + last.x + last.w - fm.horizontalAdvance(last.text) - kTextGap - box.x;
        }
        q = label;
        break;
      }
      case Kind::Field:
        q = new QLineEdit(panel);
        break;
      case Kind::Button: {
        auto* button = new QToolButton(panel);
        button->setText(QString::fromUtf8(c.text));
        QFont small = button->font();
        small.setPixelSize(9);
        button->setFont(small);
        q = button;
        break;
      }
      case Kind::Choice:
        made = NDCBox::Create(outer_, c.name, box, NDCBox::EditList, 0);
        break;
      case Kind::Overview: {
        box.w = w - side_w_ - kOverviewSpare;
        auto* frame = new QFrame(panel);
        frame->setFrameStyle(QFrame::Panel | QFrame::Sunken);
        q = frame;
        break;
      }
      case Kind::Icon:
        made = NDIArea::Create(outer_, c.name, box, NDIcon::Res(kIconModule, c.text));
        break;
    }
    if (q) {
      q->setObjectName(c.name);
      q->setGeometry(box.x, box.y, box.w, box.h);
      q->show();
      made = win_->AdoptWgt(q);
    }
    made->SetResizeFlags(c.resize);
    if (c.help) made->SetHelpStr(c.help);
    ctls_.push_back(made);
  }
  area_ = static_cast<NDSArea*>(ctl(kSArea));
  area_->SetHeaders(kHeaderHeight, side_w_);
  area_->SetHVFlags(NDSArea::HBarAlways | NDSArea::VBar | NDSArea::HTrack | NDSArea::VTrack);
  area_->SetBackground(NDColor::Id(1));
  ctl(kSlider)->SetBackground(NDColor::Id(1));
  ctl(kIndA)->SetVisible(false);
  ctl(kIndB)->SetVisible(false);
  auto* scroll = static_cast<QAbstractScrollArea*>(area_->QtWidget());
  // Only the icons' own width beside the bar: the bar keeps the rest.
  for (Ctl page : {kPageLeft, kPageRight})
    ctl(page)->QtWidget()->setFixedSize(kControls[page].w, kControls[page].h);
  // Qt makes the icon a child of the scroll area here. The icons stand last in kControls and the
  // area first, so removing the controls in reverse order takes the icons out before their new
  // parent goes.
  scroll->addScrollBarWidget(ctl(kPageLeft)->QtWidget(), Qt::AlignLeft);
  scroll->addScrollBarWidget(ctl(kPageRight)->QtWidget(), Qt::AlignRight);
  move_indicators();
}

// Routes the notifications of the controls to the methods of this object. The handlers capture
// this, and the destructor takes the widgets out of the window before the object is gone.
void waveform_display::bind_handlers() {
  auto bind = [this](NDWgt* w, int code, std::function<void(NDEvent*)> f) {
    win_->SetWgtNfyHandler(w, code, [f = std::move(f)](NDWgt*, NDEvent* ev) { f(ev); });
  };
  bind(area_, NDNfy::Redraw, [this](NDEvent*) { RedrawSArea(); });
  // The first resize sets the area up and the later ones adjust it. Until then sized_ is false,
  // and methods such as data_changed leave out the steps that need a laid out area.
  bind(area_, NDNfy::Resize, [this](NDEvent*) { sized_ ? ResizeSArea() : SizeInitSArea(); });
  bind(area_, NDNfy::MouseDown, [this](NDEvent* ev) { MouseClickSArea(ev); });
  bind(area_, NDNfy::SAreaHScroll, [this](NDEvent*) { HScrollSArea(); });
  bind(area_, NDNfy::SAreaVScroll, [this](NDEvent*) { VScrollSArea(); });
  bind(ctl(kPerDiv), NDNfy::Choice, [this](NDEvent*) { EltSelectedPerDivChoice(); });
  bind(ctl(kIndA), NDNfy::MouseDown, [this](NDEvent*) { drag_indicator(1); });
  bind(ctl(kIndB), NDNfy::MouseDown, [this](NDEvent*) { drag_indicator(2); });
  // The first flag tells the right icon from the left one, the second a press from a release.
  bind(ctl(kPageLeft), NDNfy::MouseDown, [this](NDEvent*) { page_icon(false, true); });
  bind(ctl(kPageLeft), NDNfy::MouseUp, [this](NDEvent*) { page_icon(false, false); });
  bind(ctl(kPageRight), NDNfy::MouseDown, [this](NDEvent*) { page_icon(true, true); });
  bind(ctl(kPageRight), NDNfy::MouseUp, [this](NDEvent*) { page_icon(true, false); });
  // Markers are passed by number, 1 for A and 2 for B, followed by the step in samples.
  bind(ctl(kAPlus), NDNfy::Pressed, [this](NDEvent*) { incdec_marker(1, 1); });
  bind(ctl(kAMinus), NDNfy::Pressed, [this](NDEvent*) { incdec_marker(1, -1); });
  bind(ctl(kBPlus), NDNfy::Pressed, [this](NDEvent*) { incdec_marker(2, 1); });
  bind(ctl(kBMinus), NDNfy::Pressed, [this](NDEvent*) { incdec_marker(2, -1); });
  on_field(kFieldA, &waveform_display::ValidateMarkerAText);
  on_field(kFieldB, &waveform_display::ValidateMarkerBText);
  on_field(kFieldAB, &waveform_display::ValidateAtoBText);
  on_field(kFieldLeft, &waveform_display::ValidateLeftLimitText);
  on_field(kFieldRight, &waveform_display::ValidateRightLimitText);
  // A value typed into the per-division choice is taken with Enter.
  auto* choice = static_cast<QComboBox*>(ctl(kPerDiv)->QtWidget());
  // Relies on the choice being created as an editable list, since Qt returns no line edit for a
  // fixed one. Picking an entry and typing a value end in the same method.
  QObject::connect(choice->lineEdit(), &QLineEdit::returnPressed,
                   [this] { EltSelectedPerDivChoice(); });
}

// The toolkit's editors report no validation: Enter validates, and so does
// leaving a field whose text the user changed.
void waveform_display::on_field(Ctl c, void (waveform_display::*validate)()) {
  auto* edit = static_cast<QLineEdit*>(ctl(c)->QtWidget());
  QObject::connect(edit, &QLineEdit::returnPressed, [this, validate] { (this->*validate)(); });
  // Qt emits this signal on Enter too, after returnPressed. The check then lets a second
  // validation through only while the text still counts as user-modified, a state that
  // QLineEdit::setText clears. A field that was merely visited is not validated.
  QObject::connect(edit, &QLineEdit::editingFinished, [this, edit, validate] {
    if (edit->isModified()) (this->*validate)();
  });
}

// Icons come in pairs: "...MU" normal, "...MD" pressed.
void waveform_display::show_pressed(Ctl c, bool pressed) {
  // Swaps the last two letters, so "IconPageLeftMU" becomes "IconPageLeftMD". It is meant for icon
  // rows only, because the text of the other rows is a label or null.
  std::string name = kControls[c].text;
  if (pressed) name.replace(name.size() - 2, 2, "MD");
  static_cast<NDIArea*>(ctl(c))->SetIcon(NDIcon::Res(kIconModule, name.c_str()));
}

std::string waveform_display::field_text(Ctl c) const { return ctl(c)->QueryText(); }

void waveform_display::set_field(Ctl c, const std::string& text) { ctl(c)->SetText(text); }

// Starts the signal set afresh: every signal becomes visible in source order, and the new
// renderers have their initial formats, so an earlier selection and earlier formats are lost.
// Numbers in visible_ count from 1, positions in renderers_ from 0.
void waveform_display::configure_signal_params() {
  const dig_sig_t* sigs = source_ ? source_->get_sig_info() : nullptr;
  // Without a source or a signal table the count is 0, and a negative count is treated the same
  // way. The methods that check n against sig_count_ then reject every number.
  sig_count_ = sigs ? std::max<int16_t>(0, source_->get_num_sig()) : 0;
  visible_.clear();
  for (int16_t i = 1; i <= sig_count_; ++i) visible_.push_back(i);
  renderers_.clear();
  gap_.reset();
  if (sig_count_ > 0) {
    // The group information is dereferenced unchecked, so a source that reports signals must
    // supply it as well.
    gap_ = std::make_unique<gap_data>(*this, *source_, *source_->get_gsig_info());
    for (int16_t i = 0; i < sig_count_; ++i)
      renderers_.push_back(make_renderer(*this, *source_, sigs[i]));
  }
  reset_tick_cache();
}

// Takes over the figures of the current trace and drops the samples held from the previous one.
// The signal set, its formats and the visible list stay as they are.
void waveform_display::configure_data_params() {
  int32_t trigger = 0, lines = 0;
  double clock = 0;
  if (source_) source_->get_data_info(trigger, clock, lines);
  trigger_ = std::max(trigger, 0);
  // The clock period has to be positive and finite. Zero, negative, infinite and NaN values all
  // become 1 ns; NaN is caught because it fails the comparison with 0.
  clock_ns_ = clock > 0 && std::isfinite(clock) ? clock : 1.0;
  sample_count_ = std::max(lines, 0);
  // Comes after the new trigger, clock and sample count are stored. The current scale is kept as
  // far as fit_per_div accepts it.
  set_per_div(fit_per_div(per_div()));
  for (auto& r : renderers_) r->free_data();
  if (gap_) gap_->free_data();
  reset_tick_cache();
}

// For a source whose signals have changed. The renderers are rebuilt first because the side panel
// is measured from their names, and data_changed then frees and refits what depends on the
// samples.
void waveform_display::sig_info_changed() {
  configure_signal_params();
  set_side_panel_width(true);
  data_changed();
}

// For new samples behind the same signals. The area's size and view limits follow the new sample
// count before the view is scrolled to the middle, and the limit fields are written after that,
// from the final position.
void waveform_display::data_changed() {
  read_error_reported_ = false;
  configure_data_params();
  if (sized_) {
    set_sarea_size(false);
    calc_view_limits();
    scroll_to_middle_sample();
    update_left_limit();
    update_right_limit();
  }
  update_marker_text(1);
  update_marker_text(2);
  update_atob_text();
  move_indicators();
  update_sample_range();
  area_->Invalidate();
}

// Follows a change of visible_. Unlike data_changed it neither frees samples nor scrolls to the
// middle, so the user keeps the place in the trace.
void waveform_display::visible_changed() {
  reset_tick_cache();
  set_side_panel_width(true);
  if (sized_) {
    set_sarea_size(false);
    calc_view_limits();
  }
  area_->Invalidate();
}

// Takes signal numbers from 1 in the order the rows shall have. Numbers out of range are skipped
// and repeated ones kept, but the list never grows beyond the signal count: with 3 signals, 2 9 2
// 1 3 gives the rows 2 2 1.
void waveform_display::set_viz_signals(const int16_t* list, int16_t n) {
  visible_.clear();
  for (int16_t i = 0; i < n && visible_.size() < size_t(sig_count_); ++i)
    if (list[i] >= 1 && list[i] <= sig_count_) visible_.push_back(list[i]);
  visible_changed();
}

// h selects a pair of row height and gap, giving rows 25, 40 or 50 pixels apart. Other values are
// ignored.
void waveform_display::set_row_height(int h) {
  static constexpr int kHeights[3][2] = {{20, 5}, {30, 10}, {40, 10}};
  if (h < 0 || h > 2) return;
  row_h_ = kHeights[h][0];
  row_gap_ = kHeights[h][1];
  if (sized_) set_sarea_size(false);
  area_->Invalidate();
}

std::string waveform_display::get_sig_name(int n) const {
  return n >= 1 && n <= sig_count_ ? renderers_[size_t(n - 1)]->name() : std::string();
}

void waveform_display::set_sig_format(int n, int format) {
  if (n >= 1 && n <= sig_count_) renderers_[size_t(n - 1)]->set_format(format);
}

// The result for a number out of range is also the initial format of plain bit signals, so it does
// not show that n was wrong.
int waveform_display::get_sig_format(int n) const {
  return n >= 1 && n <= sig_count_ ? renderers_[size_t(n - 1)]->format() : wave_fmt_none;
}

// Sizes the side panel for the visible signals at 10 pixels a character. When move is set, it also
// shifts everything placed from the panel's edge. It reads the renderers of visible_ unchecked, so
// the list may hold only numbers from 1 to sig_count_.
void waveform_display::set_side_panel_width(bool move) {
  size_t longest = 0;
  int value_w = 60;
  for (int16_t n : visible_) {
    const sig_data& r = *renderers_[size_t(n - 1)];
    longest = std::max(longest, r.name().size());
    const int bits = r.sig().sig_bits;
    // Three bits a digit is a generous estimate for decimal: 32 bits reserve 32 / 3 + 1 = 11
    // places, while the largest value has 10 digits. In hexadecimal 32 bits reserve 9 places for 8
    // digits.
    if (r.format() == wave_fmt_dec) value_w = std::max(value_w, 10 * (bits / 3 + 1));
    if (r.format() == wave_fmt_hex) value_w = std::max(value_w, 10 * (bits / 4 + 1));
  }
  value_x_ = static_cast<int16_t>(indent_ + 10 * int(longest) + 10);
  // The panel never gets narrower than 160 pixels. A longest name of 6 letters puts the values at
  // indent_ + 70, and a 32-bit hexadecimal bus adds 90 + 10 to that.
  const int16_t width = static_cast<int16_t>(std::max(160, value_x_ + value_w + 10));
  // The difference has to be taken before side_w_ is overwritten, since the controls are shifted
  // by it and not placed anew from the table.
  const int delta = width - side_w_;
  side_w_ = width;
  if (!move || delta == 0) return;
  area_->SetHeaders(kHeaderHeight, side_w_);
  // Controls placed from the side panel's edge follow it; the overview and
  // the range text keep their right ends.
  for (int i = 0; i < kCtlCount; ++i) {
    if (kControls[i].anchor != Anchor::Side) continue;
    NDBox box = ctl(Ctl(i))->QueryBox();
    box.x += delta;
    // With the panel 20 pixels wider, these two start 20 further right and lose 20 in width, so
    // the right end stays put.
    if (i == kSlider || i == kRange) box.w -= delta;
    ctl(Ctl(i))->SetBox(box);
  }
  ResizeSArea();
}

// Restores the saved list of visible signals. No channel or an empty answer leaves the current
// rows alone; otherwise the order of the names becomes the order of the rows, and names that no
// present signal has are passed over.
void waveform_display::GetProps() {
  if (!channel_) return;
  const std::string answer =
      channel_(std::string("GetIniProp(property=\"") + kVisibleSignalsKey + "\")");
  if (answer.empty()) return;
  visible_.clear();
  size_t start = 0;
  // The last name has no semicolon after it: find then returns npos, which min turns into the end
  // of the text. For "A;B" the starts are 0 and 2, and the next one, 4, is past the size of 3 and
  // ends the loop.
  while (start <= answer.size()) {
    const size_t end = std::min(answer.find(';', start), answer.size());
    const std::string token = answer.substr(start, end - start);
    // The search does not stop at the first hit, so all signals sharing a name are shown, up to
    // the signal count in total.
    for (int16_t i = 1; i <= sig_count_ && visible_.size() < size_t(sig_count_); ++i)
      if (same_name(renderers_[size_t(i - 1)]->name(), token)) visible_.push_back(i);
    start = end + 1;
  }
  visible_changed();
}

// Writes the names in row order, joined by semicolons, in the form GetProps takes apart. Names are
// stored instead of numbers, so the list can be matched against a source that orders its signals
// differently.
void waveform_display::SetProps() {
  if (!channel_) return;
  std::string names;
  for (int16_t n : visible_) {
    if (!names.empty()) names += ';';
    names += renderers_[size_t(n - 1)]->name();
  }
  channel_(std::string("SetIniProp(property=\"") + kVisibleSignalsKey + "\",value=\"" + names +
           "\")");
}

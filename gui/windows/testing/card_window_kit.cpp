/*
 * Stands between a card window and the card: commands on the frame's channel and the main calls on
 * the card session land in one transcript, so a test can check their order across both paths. A
 * recorded call is written down first, then a scripted answer or an injected error may settle it,
 * then the card stack takes it if there is one, and otherwise the tables answer. The channel keeps
 * a reference to the kit and works on its transcript, script and props, so the kit has to outlive
 * the channels its factory makes.
 */
#include "gui/windows/testing/card_window_kit.h"

#include <algorithm>
#include <regex>

#include "gui/shell/card_stack.h"

// The frame's channel: records, then answers from the kit's script or tables, or runs on the
// interpreter.
class KitChannel : public CommandChannel {
 public:
  KitChannel(CardWindowKit& kit, std::unique_ptr<CommandChannel> inner)
      : kit_(kit), inner_(std::move(inner)) {}

  // Three sources are tried in order: the script, the inner channel, the props table. The first
  // one that applies settles the command, so with the card stack props is not read here at all.
  void SndCommand(const char* command, char** answer, const char** error, CommandType type,
                  void** data) override {
    kit_.transcript_.push_back(command);
    // A scripted command stops here and does not reach the interpreter, so the simulated card
    // keeps its state even if the command would have changed it.
    if (const auto s = kit_.TakeAnswer(command)) {
      Reply(s->answer, s->error, answer, error);
      return;
    }
    if (inner_) {
      inner_->SndCommand(command, answer, error, type, data);
      return;
    }
    // Both patterns have to match the whole command, and neither a key nor a value may contain a
    // quote. Any other text falls through to a reply with neither answer nor error.
    static const std::regex get(R"re(GetVrnProp\(property="([^"]*)"\))re");
    static const std::regex set(R"re(SetVrnProp\(property="([^"]*)",value="([^"]*)"\))re");
    std::cmatch m;
    std::optional<std::string> value;
    if (std::regex_match(command, m, get)) {
      // A key that is missing leaves value unset, which the window sees as a null answer; a key
      // stored with empty text gives an empty string instead.
      if (const auto it = kit_.props.find(m[1]); it != kit_.props.end()) value = it->second;
    } else if (std::regex_match(command, m, set)) {
      kit_.props[m[1]] = m[2];
    }
    Reply(value, std::nullopt, answer, error);
  }
  int InterfaceFree() const override { return inner_ ? inner_->InterfaceFree() : 1; }
  Vornclass* GetVornPtr() const override { return inner_ ? inner_->GetVornPtr() : nullptr; }

 private:
  // The caller gets pointers into answer_ and error_, so they hold until the next Reply on this
  // channel. An absent value becomes a null pointer, which keeps it apart from empty text.
  void Reply(const std::optional<std::string>& a, const std::optional<std::string>& e,
             char** answer, const char** error) {
    answer_ = a.value_or("");
    error_ = e.value_or("");
    *answer = a ? answer_.data() : nullptr;
    *error = e ? error_.c_str() : nullptr;
  }

  CardWindowKit& kit_;
  std::unique_ptr<CommandChannel> inner_;
  std::string answer_;
  std::string error_;
};

namespace {

std::string Quoted(const std::string& s) { return "\"" + s + "\""; }

}  // namespace

CardWindowKit::CardWindowKit(bool cardStack) : cardStack_(cardStack) {}

CardWindowKit::~CardWindowKit() { SetCardSession(nullptr); }

// The kit becomes the card session as soon as this is called, not when the frame makes its
// channel. The returned function holds a bare pointer to the kit.
ChannelFactory CardWindowKit::Factory() {
  SetCardSession(this);
  return [this](const std::string& iniPath) -> std::unique_ptr<CommandChannel> {
    return std::make_unique<KitChannel>(*this,
                                        cardStack_ ? MakeInterpreterChannel(iniPath) : nullptr);
  };
}

void CardWindowKit::Answer(const std::string& command, std::optional<std::string> answer,
                           std::optional<std::string> error, bool always) {
  if (always) std::erase_if(script_, [&](const Scripted& s) { return s.command == command; });
  script_.push_back({command, std::move(answer), std::move(error), always});
}

// Takes the first entry with exactly this text, so two single answers to one command are given in
// the order they were added. A single answer is gone after its use, a standing one stays.
std::optional<CardWindowKit::Scripted> CardWindowKit::TakeAnswer(const std::string& command) {
  const auto it = std::find_if(script_.begin(), script_.end(),
                               [&](const Scripted& s) { return s.command == command; });
  if (it == script_.end()) return std::nullopt;
  // Copied before the erase, which would leave the iterator without an element.
  Scripted found = *it;
  if (!found.always) script_.erase(it);
  return found;
}

void CardWindowKit::FailCall(const std::string& call, const std::string& error, bool always) {
  faults_.emplace_back(call, error, always);
}

// Looks at the last transcript entry, so the caller has to record its call first. The match is on
// the beginning of the entry: "pattern_set(6," hits term 6 but not term 60, while "pattern_set"
// hits every term. Null means that the call goes on.
const char* CardWindowKit::Injected() {
  const std::string& call = transcript_.back();
  const auto it = std::find_if(faults_.begin(), faults_.end(),
                               [&](const auto& f) { return call.rfind(std::get<0>(f), 0) == 0; });
  if (it == faults_.end()) return nullptr;
  // The text moves to error_ before the fault is erased, because the returned pointer has to
  // outlive the entry. It holds until the next injected error.
  error_ = std::get<1>(*it);
  if (!std::get<2>(*it)) faults_.erase(it);
  return error_.c_str();
}

// An injected error returns before text is written. Without the card stack, a term that was not
// set reads as empty text, and the lookup leaves an empty entry for it in patterns.
const char* CardWindowKit::pattern_get(vx_patttype term, std::string* text) {
  transcript_.push_back("pattern_get(" + std::to_string(term) + ")");
  if (const char* e = Injected()) return e;
  if (cardStack_) return FrameCardSession().pattern_get(term, text);
  *text = patterns[term];
  return nullptr;
}

const char* CardWindowKit::pattern_set(vx_patttype term, const std::string& text) {
  transcript_.push_back("pattern_set(" + std::to_string(term) + "," + Quoted(text) + ")");
  if (const char* e = Injected()) return e;
  if (cardStack_) return FrameCardSession().pattern_set(term, text);
  patterns[term] = text;
  return nullptr;
}

const char* CardWindowKit::pattern_defset() {
  transcript_.push_back("pattern_defset()");
  if (const char* e = Injected()) return e;
  if (cardStack_) return FrameCardSession().pattern_defset();
  patterns.clear();
  return nullptr;
}

// The transcript entry lists the five numbers task, gen, tran, cond and line, and set tasks that
// carry data add it at the end. A get therefore shows what was asked for but not what came back.
const char* CardWindowKit::trigseq_control(vx_trigseqprogtype task, vx_triggentype gen,
                                           vx_trigtrantype tran, vx_trigcondtype cond,
                                           uint32_t line, std::string* text, uint32_t* value) {
  std::string entry = "trigseq_control(" + std::to_string(task) + "," + std::to_string(gen) + "," +
                      std::to_string(tran) + "," + std::to_string(cond) + "," +
                      std::to_string(line);
  // What goes in: the text of a condition set, the number of the other set tasks.
  if (task == TRIGSEQ_COND_SET) entry += "," + Quoted(text ? *text : "");
  if (task == TRIGSEQ_GEN_SET || task == TRIGSEQ_TRAN_SET)
    entry += "," + std::to_string(value ? *value : 0);
  transcript_.push_back(entry + ")");
  if (const char* e = Injected()) return e;
  // With the card stack the session does the work and the kit's own counters, conditions and
  // transitions stay as they are.
  if (cardStack_)
    return FrameCardSession().trigseq_control(task, gen, tran, cond, line, text, value);
  switch (task) {
    // The two defaults split the state: this one empties the counters, TRIGSEQ_DEFAULT empties
    // conditions and transitions. Neither touches sequencerLines.
    case TRIGSEQ_GEN_DEFAULT:
      counters.clear();
      break;
    case TRIGSEQ_GEN_GET:
      *value = counters[gen];
      break;
    case TRIGSEQ_GEN_SET:
      counters[gen] = *value;
      break;
    case TRIGSEQ_DEFAULT:
      conditions.clear();
      transitions.clear();
      break;
    // Cells are keyed by kind and line together. One that was not set reads as empty text, and a
    // transition or counter as 0.
    case TRIGSEQ_COND_GET:
      *text = conditions[{cond, line}];
      break;
    case TRIGSEQ_COND_SET:
      conditions[{cond, line}] = *text;
      break;
    case TRIGSEQ_TRAN_GET:
      *value = transitions[{tran, line}];
      break;
    case TRIGSEQ_TRAN_SET:
      transitions[{tran, line}] = *value;
      break;
    case TRIGSEQ_LINES_GET:
      *value = sequencerLines;
      break;
    // Other tasks succeed without any effect on the tables, but they are in the transcript.
    default:
      break;
  }
  return nullptr;
}

// The mask is looked up as a whole, not bit by bit: a table stored under 3 does not answer mask 1.
// A mask without a table gives no rows and no error.
const char* CardWindowKit::signal_table(unsigned long mask, std::vector<SignalRow>* rows) {
  transcript_.push_back("signal_table(" + std::to_string(mask) + ")");
  if (const char* e = Injected()) return e;
  if (cardStack_) return FrameCardSession().signal_table(mask, rows);
  *rows = signalTables[mask];
  return nullptr;
}

// This call and the ones below go to the frame's session even without the card stack. They leave
// no transcript entry, so FailCall cannot make them fail.
const char* CardWindowKit::trigger_info(uint32_t* trigger, uint32_t* lines, int* flags) {
  return FrameCardSession().trigger_info(trigger, lines, flags);
}

const char* CardWindowKit::read_buscycle_lister(uint32_t first, uint32_t count, char** rows) {
  return FrameCardSession().read_buscycle_lister(first, count, rows);
}

const char* CardWindowKit::read_transaction_lister(uint32_t line, uint32_t count, int forward,
                                                   char** rows) {
  return FrameCardSession().read_transaction_lister(line, count, forward, rows);
}

const char* CardWindowKit::erase_lister(char** rows, uint32_t count) {
  return FrameCardSession().erase_lister(rows, count);
}

dig_data_access* CardWindowKit::waveclass() { return FrameCardSession().waveclass(); }

const char* CardWindowKit::SystemInfo(vx_statustype kind, uint32_t* value) {
  return FrameCardSession().SystemInfo(kind, value);
}

const char* CardWindowKit::performance_chartdata(int chart, int* count, double** values,
                                                 int* valid) {
  return FrameCardSession().performance_chartdata(chart, count, values, valid);
}

void CardWindowKit::set_program_folder(const std::string& folder) {
  FrameCardSession().set_program_folder(folder);
}

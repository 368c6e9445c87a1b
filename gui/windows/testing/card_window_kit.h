// The card-window test kit: one transcript of everything a card window sends, the commands
// of the frame's channel and the card session calls, in order; card settings and session state
// answered from tables; errors injected per command or call. With the card stack, what no
// table answers runs on the interpreter and the session over the simulated card.
//
//   CardWindowKit kit;                       // or kit{true} over the card stack
//   variant.makeChannel = kit.Factory();
//   kit.props["Capture.Trigger"] = "Pattern";
//   kit.FailCall("pattern_set", "ERROR: bad pattern");
//   ... run the window ...
//   EXPECT_EQ(kit.Transcript(), (Texts{"GetVrnProp(property=\"Capture.Trigger\")", ...}));
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include "gui/shell/card_session.h"
#include "gui/shell/channel.h"

class CardWindowKit : public CardSession {
 public:
  // cardStack: commands and calls that no table answers go to the interpreter and its session;
  // without, GetVrnProp and SetVrnProp work on props and other commands answer nothing.
  explicit CardWindowKit(bool cardStack = false);
  ~CardWindowKit() override;  // gives the windows the frame's session back
  CardWindowKit(const CardWindowKit&) = delete;
  CardWindowKit& operator=(const CardWindowKit&) = delete;

  // For ShellVariant::makeChannel. Also makes this kit the windows' card session.
  ChannelFactory Factory();

  // Commands as sent and session calls as "pattern_set(0,\"text\")", since the last clear.
  const std::vector<std::string>& Transcript() const { return transcript_; }
  void ClearTranscript() { transcript_.clear(); }

  // ---- the channel ----
  // Card settings without the card stack: GetVrnProp answers a key's value (nothing when the
  // key is missing), SetVrnProp stores it.
  std::map<std::string, std::string> props;
  // The next command with exactly this text (each one, with always) answers so; an error makes
  // it fail. An answer for each one replaces the earlier answers of that command.
  void Answer(const std::string& command, std::optional<std::string> answer,
              std::optional<std::string> error = std::nullopt, bool always = false);

  // ---- the card session ----
  // Without the card stack: pattern terms by kind, sequencer cells, counters, the number of
  // sequencer lines, signal tables by group mask (signalTables).
  std::map<int, std::string> patterns;
  std::map<std::pair<int, uint32_t>, std::string> conditions;  // (condition, line)
  std::map<std::pair<int, uint32_t>, uint32_t> transitions;    // (property, line)
  std::map<int, uint32_t> counters;
  uint32_t sequencerLines = 64;
  std::map<unsigned long, std::vector<SignalRow>> signalTables;
  // The next session call whose transcript line starts with call ("pattern_set",
  // "pattern_set(6,") fails with error; with always, each one does.
  void FailCall(const std::string& call, const std::string& error, bool always = false);

  // CardSession, recorded.
  const char* pattern_get(vx_patttype term, std::string* text) override;
  const char* pattern_set(vx_patttype term, const std::string& text) override;
  const char* pattern_defset() override;
  const char* trigseq_control(vx_trigseqprogtype task, vx_triggentype gen, vx_trigtrantype tran,
                              vx_trigcondtype cond, uint32_t line, std::string* text,
                              uint32_t* value) override;
  const char* signal_table(unsigned long mask, std::vector<SignalRow>* rows) override;
  // The trace, bus and chart calls go to the frame's session as they are, unrecorded.
  const char* trigger_info(uint32_t* trigger, uint32_t* lines, int* flags) override;
  const char* read_buscycle_lister(uint32_t first, uint32_t count, char** rows) override;
  const char* read_transaction_lister(uint32_t line, uint32_t count, int forward,
                                      char** rows) override;
  const char* erase_lister(char** rows, uint32_t count) override;
  dig_data_access* waveclass() override;
  const char* SystemInfo(vx_statustype kind, uint32_t* value) override;
  const char* performance_chartdata(int chart, int* count, double** values, int* valid) override;
  void set_program_folder(const std::string& folder) override;

 private:
  friend class KitChannel;
  struct Scripted {
    std::string command;
    std::optional<std::string> answer;
    std::optional<std::string> error;
    bool always;
  };
  std::optional<Scripted> TakeAnswer(const std::string& command);
  // The injected error of the call just recorded, if any (used up unless always).
  const char* Injected();

  bool cardStack_;
  std::vector<std::string> transcript_;
  std::vector<Scripted> script_;
  std::vector<std::tuple<std::string, std::string, bool>> faults_;
  std::string error_;
};

/*
 * Logs each command before looking for a scripted reply, so answered, forwarded and dropped
 * commands all show up in the recorder. A scripted reply wins over the inner channel, which is
 * tried next; without one, both results come back null. The channel holds only a reference to its
 * recorder, so the recorder must outlive the factory and the channels made by it.
 */
#include "gui/shell/testing/recording_channel.h"

#include <algorithm>

#include "gui/shell/card_stack.h"

class RecordingChannel : public CommandChannel {
 public:
  RecordingChannel(ChannelRecorder& recorder, std::unique_ptr<CommandChannel> inner)
      : recorder_(recorder), inner_(std::move(inner)) {}

  void SndCommand(const char* command, char** answer, const char** error, CommandType type,
                  void** data) override {
    recorder_.log_.push_back({command, type, data != nullptr});
    if (const auto scripted = recorder_.Take(command)) {
      // The caller gets bare pointers, so the members own the reply text. The pointers hold until
      // the next scripted reply overwrites these strings or the channel is destroyed.
      answer_ = scripted->answer.value_or("");
      error_ = scripted->error.value_or("");
      *answer = scripted->answer ? answer_.data() : nullptr;
      *error = scripted->error ? error_.c_str() : nullptr;
      // An empty data slot takes the whole answer, as the interpreter gives it.
      if (data && !*data && scripted->answer && !scripted->error) {
        *data = answer_.data();
        *answer = nullptr;
      }
      return;
    }
    if (inner_) {
      inner_->SndCommand(command, answer, error, type, data);
      return;
    }
    *answer = nullptr;
    *error = nullptr;
  }
  int InterfaceFree() const override { return inner_ ? inner_->InterfaceFree() : 1; }
  Vornclass* GetVornPtr() const override { return inner_ ? inner_->GetVornPtr() : nullptr; }

 private:
  ChannelRecorder& recorder_;
  std::unique_ptr<CommandChannel> inner_;
  std::string answer_;
  std::string error_;
};

ChannelFactory ChannelRecorder::Factory(bool interpreter) {
  return [this, interpreter](const std::string& iniPath) -> std::unique_ptr<CommandChannel> {
    iniPath_ = iniPath;
    return std::make_unique<RecordingChannel>(
        *this, interpreter ? MakeInterpreterChannel(iniPath) : nullptr);
  };
}

std::vector<std::string> ChannelRecorder::Texts() const {
  std::vector<std::string> texts;
  for (const Sent& s : log_) texts.push_back(s.text);
  return texts;
}

void ChannelRecorder::Answer(const std::string& text, std::optional<std::string> answer,
                             std::optional<std::string> error, bool always) {
  script_.push_back({text, std::move(answer), std::move(error), always});
}

std::optional<ChannelRecorder::Scripted> ChannelRecorder::Take(const std::string& text) {
  // The oldest match wins: two one-time answers for the same text are used up in the order they
  // were added, while an always entry hides those added after it.
  const auto it = std::find_if(script_.begin(), script_.end(),
                               [&](const Scripted& s) { return s.text == text; });
  if (it == script_.end()) return std::nullopt;
  // A copy, because the erase below invalidates the iterator.
  Scripted found = *it;
  if (!found.always) script_.erase(it);
  return found;
}

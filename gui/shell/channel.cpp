/*
 * Supplies the frame's command channel as a thin owner of the interpreter, passing commands,
 * answers and errors straight through.
 */
#include "gui/shell/channel.h"

#include "gui/shell/callbacks.h"

namespace {

class InterpreterChannel : public CommandChannel {
 public:
  explicit InterpreterChannel(const std::string& iniPath)
      : interpreter_(iniPath.c_str(), StatusLineCallback, QuestionCallback, StopQueryCallback,
                     BannerCallback, MessageLogCallback, CliTextCallback, PrintfCallback,
                     ProgressCallback) {}

  void SndCommand(const char* command, char** answer, const char** error, CommandType type,
                  void** data) override {
    interpreter_.SndCommand(command, answer, error, type, data);
  }
  int InterfaceFree() const override { return interpreter_.InterfaceFree(); }
  Vornclass* GetVornPtr() const override { return interpreter_.GetVornPtr(); }

 private:
  // Held by value, so the interpreter starts when the channel is made and ends when it is
  // destroyed.
  StringInt interpreter_;
};

}  // namespace

std::unique_ptr<CommandChannel> MakeInterpreterChannel(const std::string& iniPath) {
  return std::make_unique<InterpreterChannel>(iniPath);
}

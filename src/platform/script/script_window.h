#pragma once

#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "platform/window.h"

namespace tilivakka::platform {

/// One message box as the code under test showed it.
struct ShownMessage {
  std::string owner;  // the name of the ScriptWindow that owned it
  std::string text;   // Windows-1252, as passed
  std::string caption;
  MessageIcon icon;
  MessageButtons buttons;
  MessageAnswer answer;
};

/// What a headless test plays: the answers to the questions it expects, in order, and the record
/// of every message box and cursor change. A box with the OK button alone is answered Ok without
/// taking an answer. A question with no answer queued, or an answer that is not one of its
/// buttons, is reported through the problem handler (a test failure in the tests).
class Script {
 public:
  using ProblemHandler = std::function<void(const std::string& problem)>;

  explicit Script(ProblemHandler onProblem) : onProblem_(std::move(onProblem)) {}

  /// Queues the answer to the next question (a box with more than one button).
  void answer(MessageAnswer answer) { answers_.push_back(answer); }
  std::size_t unusedAnswers() const { return answers_.size(); }

  const std::vector<ShownMessage>& messages() const { return messages_; }
  const std::vector<CursorShape>& cursorChanges() const { return cursors_; }

  MessageAnswer takeAnswer(const ShownMessage& shown);
  void recordCursor(CursorShape shape) { cursors_.push_back(shape); }
  void reportProblem(const std::string& problem) { onProblem_(problem); }

 private:
  ProblemHandler onProblem_;
  std::deque<MessageAnswer> answers_;
  std::vector<ShownMessage> messages_;
  std::vector<CursorShape> cursors_;
};

/// A window whose boxes are answered by a Script.
class ScriptWindow final : public Window {
 public:
  ScriptWindow(Script& script, std::string name) : script_(script), name_(std::move(name)) {}

  MessageAnswer messageBox(std::string_view text, std::string_view caption, MessageIcon icon,
                           MessageButtons buttons) override;
  void setCursor(CursorShape shape) override { script_.recordCursor(shape); }

  const std::string& name() const { return name_; }

 private:
  Script& script_;
  std::string name_;
};

}  // namespace tilivakka::platform

#pragma once

#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "model/windows1252.h"
#include "platform/script/script_window.h"
#include "support/ansi.h"

namespace tilivakka::testing {

/// A script whose problems fail the running test, and which fails it too when answers were
/// queued that no box took.
class ScriptedUi {
 public:
  ScriptedUi() : script([](const std::string& problem) { ADD_FAILURE() << problem; }) {}
  ~ScriptedUi() { EXPECT_EQ(script.unusedAnswers(), 0u) << "scripted answers left unused"; }

  platform::Script script;
  platform::ScriptWindow mainWindow{script, "main"};

  /// The texts of every box shown so far, as UTF-8.
  std::vector<std::string> messageTexts() const;
};

}  // namespace tilivakka::testing

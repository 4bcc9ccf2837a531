/*
 * Gives each test a fresh scripted console behind both channels. SetUp starts with an empty
 * script, and a test calls Type again to supply its lines.
 */
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "channel/text_channel.h"
#include "tests/run_state.h"
#include "tests/scripted_console.h"

namespace calc16_test {

/// Both channels bound to a console that types `lines`, nothing pending.
class ChannelTest : public ::testing::Test {
 protected:
  // Replaces the console, so a reference taken from console() before this call dangles afterwards.
  void Type(std::vector<std::string> lines, bool as_is = false) {
    console_ = std::make_unique<ScriptedConsole>(std::move(lines), as_is);
    ResetRunState();
    channel::Bind(channel::INPUT, *console_);
    channel::Bind(channel::OUTPUT, *console_);
  }
  void SetUp() override { Type({}); }

  ScriptedConsole& console() { return *console_; }

 private:
  std::unique_ptr<ScriptedConsole> console_;
};

}  // namespace calc16_test

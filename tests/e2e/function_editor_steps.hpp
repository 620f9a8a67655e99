// Steps of the Function editor in a real terminal: choosing a variable and
// answering its routine until the menu is back.
#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include "e2e/tmux_session.hpp"

namespace rvx::e2e {

inline constexpr const char* kBackInMenu =
    "Edit Initialization variables (at the end of the current Code Sequence)";

inline std::string lastLine(const std::string& screen) {
  std::string text = screen;
  while (!text.empty() && text.back() == '\n') text.pop_back();
  const auto start = text.rfind('\n');
  return start == std::string::npos ? text : text.substr(start + 1);
}

// Sends keys and waits until the screen shows their effect.
inline void sendAndWait(const TmuxSession& session, const std::string& keys) {
  const std::string before = session.capture();
  session.send(keys);
  const auto end = std::chrono::steady_clock::now() + 3s;
  while (std::chrono::steady_clock::now() < end && session.capture() == before)
    std::this_thread::sleep_for(20ms);
}

// Answers a routine until it is done and the menu is back: a step pause with
// Space, a Y/N question with y, a question whose explanation line is in
// `answers` with its keys, any other question with the first name of its
// list (a pop-up opens on the value as it stands, which may be none of its
// names). Returns the explanation lines of the questions asked.
inline std::vector<std::string> answerRoutine(const TmuxSession& session,
                                              const std::map<std::string, std::string>& answers) {
  std::vector<std::string> asked;
  for (int step = 0; step < 200; ++step) {
    const std::string status = lastLine(session.capture());
    if (status.starts_with(kBackInMenu)) return asked;
    std::string keys = "C-Home C-Home Enter";
    if (status.find("any key to proceed step by step") != std::string::npos) {
      keys = "Space";
    } else if (status.starts_with("??? ")) {
      keys = "y";
    } else {
      asked.push_back(status);
      for (const auto& [explanation, answer] : answers)
        if (status.starts_with(explanation)) keys = answer;
    }
    sendAndWait(session, keys);
  }
  ADD_FAILURE() << "the routine did not end:\n" << session.capture();
  return asked;
}

// Edit -> Functions, then the keys that choose and implement a variable.
inline void implement(const TmuxSession& session, const std::string& keys, bool fromBar) {
  ASSERT_TRUE(openFunctions(session, fromBar));
  sendAndWait(session, keys);
}

}  // namespace rvx::e2e

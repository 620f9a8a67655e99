// The QuickSearch window: "Find:" and "->" under the Register Detail window.
#pragma once

#include <memory>
#include <string>

namespace rvx {

struct App;

class QuickSearch {
 public:
  QuickSearch();
  ~QuickSearch();
  QuickSearch(const QuickSearch&) = delete;
  QuickSearch& operator=(const QuickSearch&) = delete;

  struct State;
  State& state() { return *m_state; }

 private:
  std::unique_ptr<State> m_state;
};

// Opens the QuickSearch window at start-up and writes its two labels.
void BuildQuickSearch(App& app);

}  // namespace rvx

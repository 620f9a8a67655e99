/*
 * Gives QuickSearch an empty state and a BuildQuickSearch() that does nothing.
 */
#include "editor/quick_search.hpp"

#include "shell/app.hpp"

namespace rvx {

struct QuickSearch::State {};

QuickSearch::QuickSearch() : m_state(std::make_unique<State>()) {}
QuickSearch::~QuickSearch() = default;

void BuildQuickSearch(App&) {}

}  // namespace rvx

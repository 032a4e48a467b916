// Behaviour of the tweak window's control states: scroll bar limits, the
// timer's interval count and the tree's nodes, order and selection.
#include "tweak/tweak_controls.h"

#include <algorithm>

namespace rv3 {

void TScrollBar::SetPosition(int position) {
  // std::max(Min, Max) keeps the clamp's range valid when Max has dropped below Min, and the
  // position then lands on Min. For example, with Min 0 and Max 100, a requested 150 becomes 100.
  position = std::clamp(position, Min, std::max(Min, Max));
  // An unchanged position returns before the handler, so clamping a value onto the current
  // position runs nothing.
  if (position == Position) return;
  Position = position;
  if (OnChange) OnChange();
}

void TScrollBar::SetMax(int max) {
  Max = max;
  // Going through SetPosition lets the handler run. A position at or below the new maximum is left
  // alone and runs nothing.
  if (Position > Max) SetPosition(Max);
}

// A disabled timer is disarmed, so enabling it again starts a fresh interval at the next look
// instead of firing at once for the time spent off.
bool TTimer::Due(uint32_t now) {
  if (!Enabled) {
    armed_ = false;
    return false;
  }
  if (!armed_) {
    armed_ = true;
    started_ = now;
    return false;
  }
  // The unsigned subtraction survives a wrap of `now`: started_ 4294967000 and now 200 give 496.
  if (now - started_ < Interval) return false;
  // The next interval counts from this look, not from started_ + Interval, so a late look pushes
  // later ticks back rather than bunching them.
  started_ = now;
  return true;
}

void TTreeView::Clear() {
  nodes_.clear();
  topLevel_.clear();
  // Select(-1) runs OnChange only when something was selected.
  Select(-1);
}

int TTreeView::AddTopLevel(const std::string& text) {
  nodes_.push_back({text, -1, {}, false});
  int n = Count() - 1;
  topLevel_.push_back(n);
  return n;
}

int TTreeView::AddChild(int parent, const std::string& text) {
  nodes_.push_back({text, parent, {}, false});
  int n = Count() - 1;
  nodes_.at(parent).Children.push_back(n);
  return n;
}

std::vector<int> TTreeView::TreeOrder() const {
  std::vector<int> order;
  order.reserve(nodes_.size());
  // The stack is filled reversed so that popping yields the first top-level node first, and
  // children are pushed reversed for the same reason. With top-level A and B, where A has a1 and
  // a2, the order is A, a1, a2, B.
  std::vector<int> pending(topLevel_.rbegin(), topLevel_.rend());
  while (!pending.empty()) {
    int n = pending.back();
    pending.pop_back();
    order.push_back(n);
    const auto& children = nodes_[n].Children;
    pending.insert(pending.end(), children.rbegin(), children.rend());
  }
  return order;
}

void TTreeView::Select(int n) {
  // Out-of-range numbers mean no selection instead of throwing.
  if (n < -1 || n >= Count()) n = -1;
  if (n == selected_) return;
  selected_ = n;
  if (OnChange) OnChange();
}

void TTreeView::SetExpanded(int n, bool expanded) {
  nodes_.at(n).Expanded = expanded;
  // IsBelow checks strict ancestors only, so a selection on `n` itself is kept.
  if (!expanded && selected_ >= 0 && IsBelow(selected_, n)) Select(n);
}

bool TTreeView::IsVisible(int n) const {
  for (int p = nodes_.at(n).Parent; p >= 0; p = nodes_[p].Parent)
    if (!nodes_[p].Expanded) return false;
  return true;
}

bool TTreeView::IsBelow(int n, int ancestor) const {
  for (int p = nodes_.at(n).Parent; p >= 0; p = nodes_[p].Parent)
    if (p == ancestor) return true;
  return false;
}

}  // namespace rv3

// The tweak window's controls as plain state: what each box shows, which item
// is chosen, what is enabled. Boxes, scroll bars and the tree run their change
// handler whenever their text, position or selection changes, whoever changes
// it; drop-down lists run theirs only on the user's choice (the form calls it).
// Drawing them is the window's business (src/app).
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace rv3 {

using ChangeHandler = std::function<void()>;

struct TEdit {
  TEdit() = default;
  explicit TEdit(std::string text) : Text(std::move(text)) {}

  std::string Text;
  bool Enabled = true;
  ChangeHandler OnChange;
  // Why the typed text was refused, shown beside the box; empty when it was not.
  std::string Problem;

  // A different text runs the change handler; the same text does nothing.
  void SetText(const std::string& text) {
    if (text == Text) return;
    Text = text;
    Problem.clear();
    if (OnChange) OnChange();
  }
  // Changes only what the box shows; no handler runs.
  void ShowText(const std::string& text) {
    Text = text;
    Problem.clear();
  }
};

struct TComboBox {
  std::vector<std::string> Items;
  int ItemIndex = -1;  // the chosen entry, -1 for none
  bool Enabled = true;
};

struct TCheckBox {
  std::string Caption;
  bool Checked = false;
  bool Enabled = true;
};

struct TButton {
  std::string Caption;
  bool Enabled = true;
};

struct TLabel {
  std::string Caption;
};

struct TGroupBox {
  std::string Caption;
  bool Enabled = true;
};

struct TScrollBar {
  TScrollBar() = default;
  TScrollBar(int min, int max, int position) : Min(min), Max(max), Position(position) {}

  int Min = 0;
  int Max = 100;
  int Position = 0;
  bool Enabled = true;
  ChangeHandler OnChange;

  // Kept within Min..Max; a different position runs the change handler.
  void SetPosition(int position);
  // A position beyond the new maximum moves back to it (and runs the handler).
  void SetMax(int max);
};

// A list box in which several items can be selected.
struct TListBox {
  std::vector<std::string> Items;
  std::vector<bool> Selected;  // one flag per item

  void Add(const std::string& item) {
    Items.push_back(item);
    Selected.push_back(false);
  }
};

// A timer that fires every Interval milliseconds while enabled. Counting
// starts at the first look after it was enabled.
struct TTimer {
  bool Enabled = false;
  uint32_t Interval = 1000;

  // True when the timer is due at `now`; the next interval starts then.
  bool Due(uint32_t now);

 private:
  bool armed_ = false;
  uint32_t started_ = 0;
};

struct TTreeNode {
  std::string Text;
  int Parent = -1;  // -1 for a top-level node
  std::vector<int> Children;
  bool Expanded = false;
};

// A tree of text nodes. Nodes are referred to by their number, which stays
// valid until Clear. Selecting a different node runs OnChange.
class TTreeView {
 public:
  ChangeHandler OnChange;

  void Clear();
  // A new top-level node after all others; returns its number.
  int AddTopLevel(const std::string& text);
  // A new last child of `parent`; returns its number.
  int AddChild(int parent, const std::string& text);

  int Count() const { return static_cast<int>(nodes_.size()); }
  const TTreeNode& Node(int n) const { return nodes_.at(n); }
  void SetText(int n, const std::string& text) { nodes_.at(n).Text = text; }
  const std::vector<int>& TopLevel() const { return topLevel_; }
  // Every node, parents before their children, siblings in order.
  std::vector<int> TreeOrder() const;

  int Selected() const { return selected_; }
  // Selects `n` (-1 for none); a different selection runs OnChange.
  void Select(int n);

  // Expanding shows the node's children. Collapsing a node that holds the
  // selection below it moves the selection to that node, as a tree view does
  // (so OnChange runs).
  void SetExpanded(int n, bool expanded);
  // True when every parent of `n` is expanded.
  bool IsVisible(int n) const;

 private:
  bool IsBelow(int n, int ancestor) const;

  std::vector<TTreeNode> nodes_;
  std::vector<int> topLevel_;
  int selected_ = -1;
};

}  // namespace rv3
